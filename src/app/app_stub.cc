#include "app/app.h"
namespace qz {
int RunWindow(int, char**) { return 0; }
}  // namespace qz
