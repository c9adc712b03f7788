#include "java_search_places.h"

#include <cstdlib>

namespace {

// Set only by tests; the program itself always searches the machine.
std::optional<tovin::JdkSearchPlaces>& chosenPlaces() {
    static std::optional<tovin::JdkSearchPlaces> places;
    return places;
}

}  // namespace

tovin::JdkSearchPlaces jdkSearchPlaces() {
    if (chosenPlaces())
        return *chosenPlaces();
    const char* path = std::getenv("PATH");
    return {path ? path : "", ""};
}

void setJdkSearchPlaces(std::optional<tovin::JdkSearchPlaces> places) {
    chosenPlaces() = std::move(places);
}
