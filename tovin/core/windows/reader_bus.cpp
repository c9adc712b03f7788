/*
 * Sifts connection names; the size test comes first because front() needs a character.
 */
#include "reader_bus.h"

namespace tovin {

bool mayBeAReader(std::string_view name, std::string_view ownName, std::string_view registryOwner) {
    return name.size() > 1 && name.front() == ':' && name != ownName && name != registryOwner;
}

}  // namespace tovin
