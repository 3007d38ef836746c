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
add_custom_command(OUTPUT ${setup}
  COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DEXE=$<TARGET_FILE:rssmobbit_exe>
          -DICON=${PROJECT_SOURCE_DIR}/resources/RssMobbit.ico -DOUTFILE=${setup} ${script}
  DEPENDS rssmobbit_exe ${script} ${PROJECT_SOURCE_DIR}/resources/RssMobbit.ico
  COMMENT "Making the installer ${setup}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${setup})
