; The installer of qzalbum for Windows (NSIS): a per-user install, no
; administrator needed. The uninstall.exe beside qzalbum.exe (or the folder
; under %LOCALAPPDATA%\Programs) tells the program it is an installed copy,
; which saves into the user's Pictures folder rather than its own.
; makensis -DVERSION=... -DSOURCE=folder-with-qzalbum.exe -DOUTFILE=... installer.nsi
; qzalbum.com beside qzalbum.exe is the same program for the console: the one
; a command prompt runs when "qzalbum" is typed.
Unicode true
; A 64-bit installer for the 64-bit program.
Target amd64-unicode
Name "qzalbum ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\qzalbum"
RequestExecutionLevel user
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\qzalbum"

Section "qzalbum"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\qzalbum.exe"
  File "${SOURCE}\qzalbum.com"
  File "${SOURCE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\qzalbum.lnk" "$INSTDIR\qzalbum.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "qzalbum"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qzalbum.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\qzalbum.lnk"
  Delete "$INSTDIR\qzalbum.exe"
  Delete "$INSTDIR\qzalbum.com"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
