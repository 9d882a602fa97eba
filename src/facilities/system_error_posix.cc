// System error texts over strerror.
#include "facilities/system_error.h"

#include <cerrno>
#include <cstring>

namespace qz {

std::string LastErrorText() { return SystemErrorText(static_cast<unsigned long>(errno)); }

std::string SystemErrorText(unsigned long code) { return std::strerror(static_cast<int>(code)); }

}  // namespace qz
