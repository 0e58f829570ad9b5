; The Tavrix installer for one target (x64 or x86). make_packages.sh builds
; it with makensis and passes:
;   VERSION  the program's version (1.0.0)
;   ARCH     x64 or x86
;   STAGE    the folder holding tavrix.exe, tavrix-batch.exe, LICENSE.txt and
;            README.txt
;   OUTFILE  the installer to write
;   ICON     (optional) the program's icon group, for the installer's and
;            the uninstaller's icon
; It installs for the current user by default (no administrator rights
; needed), or for all users with /AllUsers; /CurrentUser, /S (silent) and
; /D=FOLDER (last on the command line) work as in every NSIS installer.

Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | ARCH | STAGE | OUTFILE
  !error "Pass VERSION, ARCH, STAGE and OUTFILE with -D"
!endif

; The two targets install side by side: their registry entries, folders
; and shortcuts differ. The x64 installer is itself a 64-bit program, so
; it reads and writes the 64-bit registry view and the 64-bit Program
; Files, and Windows refuses to start it on a 32-bit system; the x86 one is
; a 32-bit program and uses the 32-bit view and Program Files (x86).
!if "${ARCH}" == "x64"
  Target amd64-unicode
  !define NAME_SUFFIX ""
!else if "${ARCH}" == "x86"
  Target x86-unicode
  !define NAME_SUFFIX " (x86)"
!else
  !error "ARCH must be x64 or x86, not ${ARCH}"
!endif

!define PRODUCT "Tavrix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrix_${ARCH}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}${NAME_SUFFIX}.lnk"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}${NAME_SUFFIX}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup (${ARCH})"
VIAddVersionKey /LANG=0 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT License"

; MultiUser.nsh: the mode comes from the command line, the current user
; when none is given. The installer asks for no elevation: an all-users
; install is started from an administrator's prompt (without one it is
; refused, below); the uninstaller of an all-users install elevates itself.
!define MULTIUSER_EXECUTIONLEVEL Standard
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_FUNCTION ChooseFolder
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavrix.exe"
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The pages follow the user's Windows display language: Japanese on a
; Japanese Windows, English everywhere else (the first language is the
; fallback).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!include "strings-en.nsh"
!include "strings-ja.nsh"

; The folder given with /D on the command line, else the one for the mode
; MultiUser.nsh has chosen: an earlier install's folder when there is one
; (so installing again upgrades in place), else the per-user program folder
; or Program Files.
Var FolderGiven
!macro CHOOSE_FOLDER
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $FolderGiven != ""
    StrCpy $INSTDIR $FolderGiven
  ${ElseIf} $0 != ""
    StrCpy $INSTDIR $0
  ${ElseIf} $MultiUser.InstallMode == "AllUsers"
    StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT}"
  ${Else}
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; UserProgramFiles
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\${PRODUCT}${NAME_SUFFIX}"
  ${EndIf}
!macroend
Function ChooseFolder
  !insertmacro CHOOSE_FOLDER
FunctionEnd

; A program that is running from the folder cannot be replaced or removed.
; Windows keeps a running program's file open against writing, so opening
; each program for writing tells whether one of them is running from this
; folder (whatever the window's class or process name). Asks to close it
; and retry; cancelling (or a silent run) ends with exit code 2 and
; changes nothing.
!macro WAIT_UNTIL_NOT_RUNNING
  ${Do}
    StrCpy $1 ""
    ${If} ${FileExists} "$INSTDIR\tavrix.exe"
      ClearErrors
      FileOpen $2 "$INSTDIR\tavrix.exe" a
      ${If} ${Errors}
        StrCpy $1 "tavrix.exe"
      ${Else}
        FileClose $2
      ${EndIf}
    ${EndIf}
    ${If} $1 == ""
    ${AndIf} ${FileExists} "$INSTDIR\tavrix-batch.exe"
      ClearErrors
      FileOpen $2 "$INSTDIR\tavrix-batch.exe" a
      ${If} ${Errors}
        StrCpy $1 "tavrix-batch.exe"
      ${Else}
        FileClose $2
      ${EndIf}
    ${EndIf}
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(TAVRIX_RUNNING)" /SD IDCANCEL IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
!macroend
Function WaitUntilNotRunning
  !insertmacro WAIT_UNTIL_NOT_RUNNING
FunctionEnd

; An all-users install writes to Program Files and HKLM, which needs an
; elevated installer. MultiUser.nsh's own refusal shows an English box
; even in a silent run; this one is translated, silent under /S, and ends
; with ERROR_ELEVATION_REQUIRED (740), which deployment tools understand.
!macro REFUSE_ALL_USERS_UNLESS_ADMIN
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
    ${AndIf} $1 != "Power"
      MessageBox MB_OK|MB_ICONSTOP "$(TAVRIX_ALL_USERS_NEEDS_ADMIN)" /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro REFUSE_ALL_USERS_UNLESS_ADMIN
  ; The script sets no InstallDir, so $INSTDIR holds a folder here only
  ; when /D gave one.
  StrCpy $FolderGiven $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Tavrix"
  Call WaitUntilNotRunning
  SetOutPath "$INSTDIR"
  File "${STAGE}\tavrix.exe"
  File "${STAGE}\tavrix-batch.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tavrix.exe"

  ; Apps and Features. Writing every value again updates an earlier
  ; install's entry to this version.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (${ARCH})"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavrix.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The uninstaller takes the mode of the install it belongs to: all users
; when the machine-wide entry names its folder, else the current user.
Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ; The folders compared in their short forms: the uninstaller may have been
  ; started through either.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    GetFullPathName /SHORT $0 $0
  ${EndIf}
  GetFullPathName /SHORT $1 $INSTDIR
  ${If} $0 != ""
  ${AndIf} $0 == $1
    ; Removing an all-users install needs an elevated uninstaller, and
    ; Settings starts it unelevated: start it again through Windows'
    ; consent prompt, with the same arguments.
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
    ${AndIf} $1 != "Power"
      ${GetParameters} $2
      ExecShell "runas" "$EXEPATH" "$2"
      Quit
    ${EndIf}
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
FunctionEnd

Function un.WaitUntilNotRunning
  !insertmacro WAIT_UNTIL_NOT_RUNNING
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilNotRunning
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\tavrix.exe"
  Delete "$INSTDIR\tavrix-batch.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only an empty folder goes: files the user put there stay.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
