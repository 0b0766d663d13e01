set(specs_CORE
    ${CMAKE_CURRENT_LIST_DIR}/SpecCreation.cpp)
set(specs_GUI
    ${CMAKE_CURRENT_LIST_DIR}/SpecsTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAddSpec.cpp)
set(specs_DEPENDS taliro_export_core)
