# The filter boxes and the lookup dialog serve every register.
list(APPEND TALIRO_BASE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FilterBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFindObj.cpp)
set(masterdata_CORE
    ${CMAKE_CURRENT_LIST_DIR}/AccountList.cpp)
set(masterdata_GUI
    ${CMAKE_CURRENT_LIST_DIR}/BanksTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FirmsTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAddBanke.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAddFirme.cpp)
