# SPDX-FileCopyrightText: 2026 The Sorimba developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a source of the model library (or of another toolkit-free library in MODEL_DIR, but
# for the sources whose names match EXCEPT) is compiled with a toolkit include path or
# definition, or when the library links anything from the toolkit.
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(NOT file MATCHES "^${MODEL_DIR}/")
        continue()
    endif()
    if(DEFINED EXCEPT AND file MATCHES "${EXCEPT}")
        continue()
    endif()
    string(JSON command GET "${commands}" ${i} command)
    if(command MATCHES "[Qq][Tt]6|/qt[^/]*/|-DQT_")
        message(FATAL_ERROR "${file} is compiled with the toolkit in view:\n${command}")
    endif()
    math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no compile command for a model source in ${COMPILE_COMMANDS}")
endif()

file(READ "${LINKS}" links)
if(links MATCHES "[Qq][Tt]")
    message(FATAL_ERROR "the model library links the toolkit: ${links}")
endif()
message(STATUS "${checked} model sources compile without the toolkit; links: ${links}")
