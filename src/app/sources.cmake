list(APPEND TALIRO_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Version.cpp)
list(APPEND TALIRO_BASE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorBoundary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Glyphs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OptionsTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegisterView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaitWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RowModel.h
    ${CMAKE_CURRENT_LIST_DIR}/TabPage.h
    ${CMAKE_CURRENT_LIST_DIR}/LazyTab.h)
list(APPEND TALIRO_APP_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InfoTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartupProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TaliroStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TPocetna.cpp)
