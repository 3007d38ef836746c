# The Windows installer, RssMobbit-setup.exe, made with Debian's makensis from
# packaging/nsis/RssMobbit.nsi whenever RssMobbit.exe is built.
find_program(MAKENSIS makensis)
if(NOT TARGET rssmobbit_exe)
  return()
endif()
if(NOT MAKENSIS)
  message(WARNING "makensis is missing (scripts/setup installs nsis): no RssMobbit-setup.exe")
  return()
endif()
set(setup ${CMAKE_BINARY_DIR}/RssMobbit-setup.exe)
set(script ${PROJECT_SOURCE_DIR}/packaging/nsis/RssMobbit.nsi)
# The licence page and the installed notices are read on Windows: Windows line ends, .txt names.
set(notices)
foreach(name LICENSE THIRD-PARTY)
  set(source ${PROJECT_SOURCE_DIR}/${name})
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/installer/${name}.txt "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  list(APPEND notices ${CMAKE_BINARY_DIR}/installer/${name}.txt)
endforeach()
add_custom_command(OUTPUT ${setup}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DEXE=$<TARGET_FILE:rssmobbit_exe>
          -DICON=${PROJECT_SOURCE_DIR}/resources/RssMobbit.ico -DOUTFILE=${setup} -DLICENSE=${CMAKE_BINARY_DIR}/installer/LICENSE.txt
          -DTHIRDPARTY=${CMAKE_BINARY_DIR}/installer/THIRD-PARTY.txt ${script}
  DEPENDS rssmobbit_exe ${script} ${PROJECT_SOURCE_DIR}/resources/RssMobbit.ico ${notices}
  COMMENT "Making the installer ${setup}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${setup})
