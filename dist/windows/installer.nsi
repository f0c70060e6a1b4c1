; SPDX-License-Identifier: MIT
; The Windows installer: the package's folder installed for the current user
; (no administrator rights), a Start-menu shortcut, and an uninstaller listed
; in Apps & features. Uninstalling removes the program and keeps the user's
; History.ini, MenuConf.ini and IPv setting unless the user asks otherwise
; (silently: /REMOVEUSERDATA). Both first make sure that Nimbrel is not
; running, since its files cannot be replaced or removed while it runs:
; they ask the user to close it (Retry/Cancel); silently they end with exit
; code 2 and change nothing.
;   makensis -DSTAGE=<package folder> -DVERSION=1.8.0.0 -DOUTFILE=<setup.exe>
;            -DICON=nimbrel.ico -DFILE_LIST=<Delete and RMDir lines> installer.nsi
Unicode true
; A 64-bit installer for a 64-bit program; it also runs where no 32-bit
; subsystem is present.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Caldrimo Nimbrel"
; Held by nimbrel.exe while it runs (app/RunningMarkerWindows.cpp).
!define RUNNING_MUTEX "Caldrimo.Nimbrel.Running"

Name "Nimbrel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Nimbrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Nimbrel"
VIAddVersionKey "CompanyName" "Caldrimo"
VIAddVersionKey "FileDescription" "Nimbrel setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Nimbrel developers. MIT License."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\nimbrel.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Returns once Nimbrel is not running; quits with exit code 2 when the user
; cancels, or at once in silent mode.
!macro DEFINE_WAIT_UNTIL_CLOSED PREFIX
Function ${PREFIX}WaitUntilClosed
  retry:
    ; SYNCHRONIZE access, enough to tell that the mutex exists.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    ${If} $0 != 0
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Nimbrel is running. Close it, then press Retry." /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_UNTIL_CLOSED ""
!insertmacro DEFINE_WAIT_UNTIL_CLOSED "un."

Function .onInit
    Call WaitUntilClosed
FunctionEnd

Function un.onInit
    Call un.WaitUntilClosed
FunctionEnd

Section "Nimbrel"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Nimbrel.lnk" "$INSTDIR\nimbrel.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Nimbrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Caldrimo"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nimbrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Nimbrel.lnk"
    ; Only what the installer put there: a folder the user chose may hold
    ; other files.
    !include "${FILE_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/REMOVEUSERDATA" $1
    ${If} ${Errors}
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
            "Also remove your query history, Tools menu and IPv4/IPv6 setting?" \
            /SD IDNO IDNO keep
    ${EndIf}
    Delete "$APPDATA\Caldrimo\Nimbrel\History.ini"
    Delete "$APPDATA\Caldrimo\Nimbrel\MenuConf.ini"
    RMDir "$APPDATA\Caldrimo\Nimbrel"
    RMDir "$APPDATA\Caldrimo"
    DeleteRegKey HKCU "Software\Caldrimo\Nimbrel"
    DeleteRegKey /ifempty HKCU "Software\Caldrimo"
  keep:
SectionEnd
