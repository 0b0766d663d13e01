set(cheques_CORE
    ${CMAKE_CURRENT_LIST_DIR}/AccountNumber.cpp)
set(cheques_GUI
    ${CMAKE_CURRENT_LIST_DIR}/ChequesTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAddCek.cpp)
