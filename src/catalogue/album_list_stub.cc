#include "catalogue/album_list.h"
namespace qz {
void AlbumListCommand() {}
}
