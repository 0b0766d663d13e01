set(export_CORE
    ${CMAKE_CURRENT_LIST_DIR}/WingsTransfer.cpp)
