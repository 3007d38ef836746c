# Where `cmake --install` puts the Linux program, and the .deb CPack makes of it:
# bin/ the programs; share/applications/ the menu entry; share/icons/hicolor/ the icon in every
# size and the tray's; share/metainfo/ the software-centre record; share/man/man1/ the manual
# pages; the system unit of mobbit-newsd; share/doc/rssmobbit/ copyright and changelog.
include(GNUInstallDirs)
# Packaging installs what is built already (the runner builds the programs), not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/rssmobbit)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${staged}/man)

foreach(program rssmobbit mobbit-newsd mobbit-feedcat)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${packaging}/linux/rssmobbit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/linux/rssmobbit.metainfo.xml
               ${staged}/org.rssmobbit.RssMobbit.metainfo.xml @ONLY)
install(FILES ${staged}/org.rssmobbit.RssMobbit.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${packaging}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian wants the manual pages and the changelog compressed, without a time stamp in them.
find_program(GZIP gzip REQUIRED)
function(mobbit_gzip source destination)
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${staged}/${name} @ONLY)
  execute_process(COMMAND ${GZIP} -9nf ${staged}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${source}")
  endif()
  install(FILES ${staged}/${name}.gz DESTINATION ${destination} ${ARGN})
endfunction()
foreach(page rssmobbit.1 mobbit-newsd.1 mobbit-feedcat.1)
  mobbit_gzip(${packaging}/man/${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
mobbit_gzip(${packaging}/linux/changelog ${docdir} RENAME changelog.gz)
install(FILES ${packaging}/linux/copyright DESTINATION ${docdir})

# Under the prefix (/usr/lib/systemd/system in the package), where Debian's systemd looks too.
# Its ExecStart names the program by the prefix of this installation (CPack's too), so the unit
# is written at install time.
install(CODE "
  set(MOBBIT_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(${packaging}/systemd/mobbit-newsd.service ${staged}/unit/mobbit-newsd.service @ONLY)
")
install(FILES ${staged}/unit/mobbit-newsd.service DESTINATION lib/systemd/system)

# The .deb, installed under /usr: cpack -G DEB --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rssmobbit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The RssMobbit developers <maintainers@rssmobbit.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop mascot that brings the news")
# CPack puts the summary first and indents each line below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[The Mobbit stands near the bottom right of the screen, blinks, plays
and can be dragged about. It reads news, blog and timeline feeds and
shows what is new in a speech balloon, and now and then asks a question.
.
The package also holds mobbit-newsd, the news server the mascot reads,
with a system service for it (rssmobbit --demo starts it beside the
mascot with sample items), and mobbit-feedcat, which prints a feed's
items as the mascot sees them.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://rssmobbit.example/)
# The libraries the programs link, as dpkg-shlibdeps finds them, after the two the mascot opens
# itself when it first needs them (HTTP, and GNOME's settings through GIO), which it cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libglib2.0-0")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese text needs a Japanese font; a compositor gives the mascot its transparent outline.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "picom")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_SET_DESTDIR OFF)
include(CPack)
