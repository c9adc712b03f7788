#pragma once
// Our texts are UTF-8 in std::string; Qt's widgets take QString.

#include <QString>
#include <string_view>

namespace tovin {

/// text, read as UTF-8, as a QString.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tovin
