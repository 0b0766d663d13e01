# The filter boxes and the lookup dialog serve every register.
list(APPEND TALIRO_BASE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FilterBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFindObj.cpp)
set(masterdata_GUI
    ${CMAKE_CURRENT_LIST_DIR}/BanksTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FirmsTab.cpp)
