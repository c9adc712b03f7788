#pragma once
// Who on the desktop's accessibility bus may be a screen reader. Every program a reader talks
// to, and every reader, joins that bus; the bus's own registry and Tovin do not read.

#include <string_view>

namespace tovin {

/// The well-known name the accessibility registry owns on the bus.
inline constexpr std::string_view kAccessibilityRegistry = "org.a11y.atspi.Registry";

/// Whether the connection named name (a unique name such as ":1.7"; well-known names are the
/// same programs again) may be a reader: it is neither Tovin's own connection ownName nor the
/// registry's registryOwner (empty while no registry has shown).
bool mayBeAReader(std::string_view name, std::string_view ownName, std::string_view registryOwner);

}  // namespace tovin
