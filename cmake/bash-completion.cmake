# Where bash-completion looks for completions, from its pkg-config file:
# KESTROW_BASH_COMPLETIONS_DIR, that folder relative to bash-completion's
# prefix (so that it lands under the install prefix; the usual
# share/bash-completion/completions without the pkg-config file), and
# KESTROW_BASH_COMPLETION_SCRIPT, bash-completion's start-up script, which
# loads them (for the tests).
set(KESTROW_BASH_COMPLETIONS_DIR share/bash-completion/completions)
set(KESTROW_BASH_COMPLETION_SCRIPT /usr/share/bash-completion/bash_completion)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_get_variable(found_dir bash-completion completionsdir)
    pkg_get_variable(found_prefix bash-completion prefix)
    if(found_dir)
        get_filename_component(KESTROW_BASH_COMPLETION_SCRIPT ${found_dir}/../bash_completion ABSOLUTE)
    endif()
    if(found_prefix AND found_dir MATCHES "^${found_prefix}/(.+)$")
        set(KESTROW_BASH_COMPLETIONS_DIR ${CMAKE_MATCH_1})
    endif()
endif()
