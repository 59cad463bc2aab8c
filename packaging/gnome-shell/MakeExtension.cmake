# Writes the shell extension into OUTPUT (a folder) in the form FORMAT asks for:
# "modules" for GNOME 45 and later, "legacy" for GNOME 43 and 44 (Debian 12 has 43), whose
# shell loads an extension through `imports` and its init(). Each form declares every shell
# that loads it: a shell refuses an extension that does not name its version.
file(READ "${SOURCE}/extension.js" js)
if(FORMAT STREQUAL "legacy")
    set(VELKOR_SHELL_VERSIONS "\"43\", \"44\"")
    string(REGEX REPLACE "import ([A-Za-z]+) from 'gi://[A-Za-z]+';"
        "const \\1 = imports.gi.\\1;" js "${js}")
    string(REGEX REPLACE "import {Extension} from '[^']*';\n" "" js "${js}")
    string(REPLACE "export default class VelkorExtension extends Extension {"
        "class VelkorExtension {" js "${js}")
    string(APPEND js "\n// GNOME 43 asks init() for the extension object.\n"
        "// eslint-disable-next-line no-unused-vars\n"
        "function init() {\n    return new VelkorExtension();\n}\n")
    if(js MATCHES "import |export ")
        message(FATAL_ERROR "extension.js has a module line the GNOME 43 form cannot hold")
    endif()
elseif(FORMAT STREQUAL "modules")
    set(VELKOR_SHELL_VERSIONS "\"45\", \"46\", \"47\", \"48\", \"49\", \"50\"")
else()
    message(FATAL_ERROR "unknown extension format '${FORMAT}'")
endif()
file(MAKE_DIRECTORY "${OUTPUT}")
file(WRITE "${OUTPUT}/extension.js" "${js}")
configure_file("${SOURCE}/metadata.json.in" "${OUTPUT}/metadata.json" @ONLY)
