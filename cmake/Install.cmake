# Installation: the two programs, their catalogues, the desktop entry, the
# icons, the AppStream metainfo and the manual page. An installed program
# finds its catalogues in <bin>/../share/tarvello/translations, and that folder
# tells it to keep its settings and files in the user's folders
# (platform/UserFolders.h).
include(GNUInstallDirs)

set(_dist ${PROJECT_SOURCE_DIR}/dist)
set(_out ${CMAKE_BINARY_DIR}/dist)

install(TARGETS tarvello tarvello-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TARVELLO_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvello/translations)
install(FILES ${TARVELLO_QM_RECORDS} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvello/translations)
install(FILES ${_dist}/tarvello.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_dist}/tarvello.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_dist}/tarvello.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG icons, drawn by the program's own CAppIcon at build time.
add_executable(tarvello_icon_pngs ${PROJECT_SOURCE_DIR}/tools/IconPngs.cpp
    ${PROJECT_SOURCE_DIR}/app/AppIcon.cpp)
target_include_directories(tarvello_icon_pngs PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tarvello_icon_pngs PRIVATE Qt6::Gui)
set(TARVELLO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(_pngs)
foreach(_size IN LISTS TARVELLO_ICON_SIZES)
    list(APPEND _pngs ${_out}/tarvello-${_size}.png)
    install(FILES ${_out}/tarvello-${_size}.png RENAME tarvello.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
# A sanitizer build runs the tool too: Qt's plugin loading is not a leak.
add_custom_command(OUTPUT ${_pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tarvello_icon_pngs> ${_out} ${TARVELLO_ICON_SIZES}
    DEPENDS tarvello_icon_pngs VERBATIM)

# The manual page, compressed without name or time so that builds agree.
set(_man ${_out}/tarvello-cli.1)
add_custom_command(OUTPUT ${_man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${_dist}/tarvello-cli.1 ${_man}
    COMMAND gzip -9nf ${_man}
    DEPENDS ${_dist}/tarvello-cli.1 VERBATIM)
install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(dist_files ALL DEPENDS ${_pngs} ${_man}.gz)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
