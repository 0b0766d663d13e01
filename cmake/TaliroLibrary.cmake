# taliro_library(NAME SOURCES files... [WINDOWS_SOURCES files...] LINKS libraries...)
#
# One library of the program: it takes its sources (headers included) from
# the folder of the CMakeLists.txt that declares it, exports that folder as its
# include directory (headers are included by their bare names), and links
# what it uses. The declaration is also recorded for the include check
# (tests/layout), which fails when a file includes a header of a library its
# own library does not link.
function(taliro_library name)
    cmake_parse_arguments(L "" "" "SOURCES;WINDOWS_SOURCES;LINKS" ${ARGN})
    foreach(file ${L_SOURCES} ${L_WINDOWS_SOURCES})
        if(IS_ABSOLUTE "${file}" OR file MATCHES "/")
            message(FATAL_ERROR "${name}: ${file} is not in the library's own folder")
        endif()
    endforeach()
    add_library(${name} STATIC ${L_SOURCES})
    if(WIN32 AND L_WINDOWS_SOURCES)
        target_sources(${name} PRIVATE ${L_WINDOWS_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
    taliro_record(${name} "${L_SOURCES};${L_WINDOWS_SOURCES}" "${L_LINKS}")
endfunction()

# taliro_program(NAME SOURCES files... LINKS libraries...): the executable,
# recorded like a library for the include check.
function(taliro_program name)
    cmake_parse_arguments(P "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} WIN32 ${P_SOURCES})
    target_link_libraries(${name} PRIVATE ${P_LINKS})
    taliro_record(${name} "${P_SOURCES}" "${P_LINKS}")
endfunction()

function(taliro_record name sources links)
    set_property(GLOBAL APPEND PROPERTY TALIRO_LIBRARIES ${name})
    set_property(GLOBAL PROPERTY TALIRO_LIBRARY_DIR_${name} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL PROPERTY TALIRO_LIBRARY_SOURCES_${name} ${sources})
    set_property(GLOBAL PROPERTY TALIRO_LIBRARY_LINKS_${name} ${links})
endfunction()

# Writes the recorded libraries to `file` for the include check: one line per
# library "library|NAME|DIR", per source "source|NAME|FILE" and per link
# "link|NAME|OTHER".
function(taliro_write_library_graph file)
    get_property(libraries GLOBAL PROPERTY TALIRO_LIBRARIES)
    set(text "")
    foreach(name ${libraries})
        get_property(dir GLOBAL PROPERTY TALIRO_LIBRARY_DIR_${name})
        get_property(sources GLOBAL PROPERTY TALIRO_LIBRARY_SOURCES_${name})
        get_property(links GLOBAL PROPERTY TALIRO_LIBRARY_LINKS_${name})
        string(APPEND text "library|${name}|${dir}\n")
        foreach(s ${sources})
            if(s STREQUAL "")
                continue()
            endif()
            string(APPEND text "source|${name}|${s}\n")
        endforeach()
        foreach(l ${links})
            string(APPEND text "link|${name}|${l}\n")
        endforeach()
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()
