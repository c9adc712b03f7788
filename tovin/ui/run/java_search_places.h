#pragma once
// Where the main window looks for an installed JDK at start: the process's PATH and the
// machine's own folders. Tests point the search at a folder tree of their own, so that what
// happens to be installed on the test machine never changes their outcome.

#include <optional>

#include "java_discovery.h"

/// The places the next start-up searches: the ones set last, or else the process's PATH and
/// the machine's root.
tovin::JdkSearchPlaces jdkSearchPlaces();

/// Makes every later start-up search places instead; none gives the machine's own back.
void setJdkSearchPlaces(std::optional<tovin::JdkSearchPlaces> places);
