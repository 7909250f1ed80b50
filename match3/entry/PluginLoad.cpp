// The shipped plug-in's own start: when the host opens the library, the
// hosted jewel game registers its maker, so FrameworkGame_Startup makes the
// real board.  Built only into the plug-in library, never into the match3
// archive the tests link, whose programs register the games they need.
#include "match3/flow/EmbeddedJewel.h"

namespace {

__attribute__((constructor)) void RegisterJewelGameOnLoad() { FrameworkGame_UseJewelGame(); }

}  // namespace
