; The Windows installer of RssMobbit, built on Linux with makensis (cmake/Installer.cmake):
;   makensis -DVERSION=x.y.z -DEXE=path\RssMobbit.exe -DICON=path\RssMobbit.ico -DOUTFILE=...
;            -DLICENSE=path\LICENSE.txt -DTHIRDPARTY=path\THIRD-PARTY.txt RssMobbit.nsi
; It puts RssMobbit.exe into Program Files and a Start-menu shortcut for the installing user whose
; working folder is %APPDATA%\RssMobbit: the program keeps its settings file in its working
; folder, and that one is the user's own and writable. The uninstaller removes the program, the
; shortcut and the start-at-login entry, and keeps the settings.
; A 64-bit installer for the 64-bit program: no 32-bit layer needed to run it.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "RssMobbit"
Caption "RssMobbit ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\RssMobbit"
InstallDirRegKey HKLM "Software\RssMobbit" "InstallDir"
RequestExecutionLevel admin
ShowInstDetails show
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "RssMobbit"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "RssMobbit installer"
VIAddVersionKey "LegalCopyright" "The RssMobbit developers, Apache License 2.0"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\RssMobbit"

LicenseText "RssMobbit is released under the Apache License 2.0."
LicenseData "${LICENSE}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "RssMobbit"
  SetOutPath "$INSTDIR"
  File "${EXE}"
  ; The licence and the notices of what the program contains, beside it.
  File "${LICENSE}"
  File "${THIRDPARTY}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "Software\RssMobbit" "InstallDir" "$INSTDIR"

  ; The settings folder of the installing user, and the shortcut that starts the program there.
  SetShellVarContext current
  CreateDirectory "$APPDATA\RssMobbit"
  SetOutPath "$APPDATA\RssMobbit"
  CreateShortCut "$SMPROGRAMS\RssMobbit.lnk" "$INSTDIR\RssMobbit.exe" "" "$INSTDIR\RssMobbit.exe" 0
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "RssMobbit"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The RssMobbit developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\RssMobbit.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\RssMobbit.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext current
  Delete "$SMPROGRAMS\RssMobbit.lnk"
  ; Start at login would point at a program that is gone. The settings file in
  ; $APPDATA\RssMobbit stays: it is the user's.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "RssMobbit"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\RssMobbit"
SectionEnd
