; The Windows installer of linkfix, linkcsv and linkjob, made by scripts/package-windows:
;   makensis -DVERSION=0.1.0 -DSTAGE=folder -DCMDDIR=folder2 -DOUTFILE=setup.exe linkfix.nsi
; STAGE holds linkfix.exe, linkcsv.exe, linkjob.exe, README.txt and LICENSE.txt
; (the zip's files), CMDDIR start-in-documents.cmd with CR LF.
; Installs into Program Files for every user of the PC, puts that folder on
; the system PATH, and makes Start-menu entries that open a console in the
; Documents folder of whoever starts them (start-in-documents.cmd finds it
; then, not here: the installer runs as an administrator, and the folder
; may be redirected); the uninstaller takes all of it away again.

Unicode true
Target amd64-unicode
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"
${StrRep}
${UnStrRep}

!ifndef VERSION
  !error "VERSION is not given"
!endif
!ifndef STAGE
  !error "STAGE is not given"
!endif
!ifndef CMDDIR
  !error "CMDDIR is not given"
!endif
!ifndef OUTFILE
  !define OUTFILE "linkfix-${VERSION}-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\linkfix"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define START_MENU "$SMPROGRAMS\linkfix"

Name "linkfix ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\linkfix"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; A Start-menu entry: a console in the Documents folder of the user who
; starts it, which runs COMMAND (a program with its arguments, or nothing)
; and stays open.
!macro ConsoleEntry LINK TITLE COMMAND
  CreateShortcut "${LINK}" "$SYSDIR\cmd.exe" \
    '/k "title ${TITLE} & call "$INSTDIR\start-in-documents.cmd" ${COMMAND}"' \
    "$INSTDIR\linkfix.exe" 0
!macroend

Section "linkfix"
  SetOutPath "$INSTDIR"
  File "${STAGE}\linkfix.exe"
  File "${STAGE}\linkcsv.exe"
  File "${STAGE}\linkjob.exe"
  File "${CMDDIR}\start-in-documents.cmd"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The programs on the PATH of every new console.
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} $0 == ""
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$INSTDIR"
  ${Else}
    ${StrRep} $1 ";$0;" ";$INSTDIR;" ";"
    ${If} $1 == ";$0;"
      WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0;$INSTDIR"
    ${EndIf}
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000

  CreateDirectory "${START_MENU}"
  !insertmacro ConsoleEntry "${START_MENU}\linkfix.lnk" "linkfix" "& linkfix"
  !insertmacro ConsoleEntry "${START_MENU}\linkcsv.lnk" "linkcsv" "& linkcsv"
  !insertmacro ConsoleEntry "${START_MENU}\linkfix console.lnk" "linkfix console" \
    "& echo linkfix COM3, linkcsv COM3, linkfix --list-ports, linkfix --help"
  CreateShortcut "${START_MENU}\linkfix README.lnk" "$INSTDIR\README.txt"
  CreateShortcut "${START_MENU}\Uninstall linkfix.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "linkfix and linkcsv ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "linkfix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\linkfix.exe,0"
  ; The size in KiB, as Apps and Features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The install folder off the PATH, wherever it stands in it.
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} $0 == "$INSTDIR"
    DeleteRegValue HKLM "${ENVIRONMENT_KEY}" "Path"
  ${ElseIf} $0 != ""
    ${UnStrRep} $1 ";$0;" ";$INSTDIR;" ";"
    StrCpy $1 $1 "" 1
    StrCpy $1 $1 -1
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$1"
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=2000

  Delete "${START_MENU}\linkfix.lnk"
  Delete "${START_MENU}\linkcsv.lnk"
  Delete "${START_MENU}\linkfix console.lnk"
  Delete "${START_MENU}\linkfix README.lnk"
  Delete "${START_MENU}\Uninstall linkfix.lnk"
  RMDir "${START_MENU}"

  Delete "$INSTDIR\linkfix.exe"
  Delete "$INSTDIR\linkcsv.exe"
  Delete "$INSTDIR\linkjob.exe"
  Delete "$INSTDIR\start-in-documents.cmd"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
