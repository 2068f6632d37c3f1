# Windows' own protections of a program file, on everything the Windows build makes, so that
# the tests run the code as it ships (docs/hardening.md says what each gives, and what this
# toolchain cannot give):
# - a guard word checked as each function with an array or an address-taken local returns,
#   seeded at load from the system's random numbers (libssp, through advapi32);
# - copies into buffers of a size the compiler knows checked, in mingw-w64's string and
#   printf functions (its headers apply this only when optimising; the checks are libssp's,
#   which the stack protector's link option brings);
# - the file saying it has no structured exception handlers, so that none can be planted;
# - a base the loader may move, with the relocations to move it, and no executable data.
add_compile_options(-fstack-protector-strong)
add_compile_definitions(_FORTIFY_SOURCE=2)
add_link_options(-fstack-protector-strong -Wl,--no-seh -Wl,--dynamicbase -Wl,--nxcompat)
