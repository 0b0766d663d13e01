set(specs_GUI
    ${CMAKE_CURRENT_LIST_DIR}/SpecsTab.cpp)
# set(specs_DEPENDS taliro_export_core) once the transfer text is used here
