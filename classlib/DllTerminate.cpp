// The module's terminate handler: plain abort. libstdc++'s default one prints the type of
// the exception to stderr, which a windowed host does not have, and brings in the whole
// demangler for it (about 46 KB of the module). Every call from the host already catches
// all exceptions at the module's boundary, so only a broken invariant ends here.
//
// Linked into the module itself: this definition replaces libstdc++'s, which std::terminate
// and std::set_terminate(nullptr) name as the default handler.
#include <cstdlib>
#include <exception>

void __gnu_cxx::__verbose_terminate_handler() {
    std::abort();
}
