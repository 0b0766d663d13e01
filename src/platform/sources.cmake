list(APPEND TALIRO_BASE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Interaction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Printers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Shell.cpp)

# Raw print jobs need no widgets: a small library of their own, which the
# payment orders link without taliro_base. libcups here, the spooler on Windows.
add_library(taliro_rawprint STATIC ${CMAKE_CURRENT_LIST_DIR}/RawPrinter.cpp)
target_include_directories(taliro_rawprint PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(taliro_rawprint PUBLIC Qt6::Core)
if(WIN32)
    target_sources(taliro_rawprint PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WinRawPrint.cpp)
    target_link_libraries(taliro_rawprint PRIVATE winspool)
else()
    find_package(Cups REQUIRED)
    target_link_libraries(taliro_rawprint PRIVATE Cups::Cups)
endif()
