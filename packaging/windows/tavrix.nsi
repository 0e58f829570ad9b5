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
; For the tests under Wine, where every user is an administrator:
;   UNINSTALL_COPY_NOT_ADMIN  the uninstaller's copy in the temporary folder
;            takes itself for a user without administrator rights, so that
;            it restarts the installed uninstaller as it does when Settings
;            starts it unelevated (the restarted one sees its real rights)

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
!include WordFunc.nsh

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunTavrix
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
; folder (whatever the window's class or process name): the open then fails
; with a sharing violation. It asks to close it and retry; cancelling (or a
; silent run) ends with exit code 2 and changes nothing. Any other failure
; (access denied: a folder the user has no rights to) does not go away by
; retrying: it says so and ends with Windows' error code (5 for access
; denied), changing nothing.
;
; WRITE_ERROR: $1 the file's name in $INSTDIR; sets $3 to 0 when the file is
; missing or opens for writing, else to Windows' error code.
!macro WRITE_ERROR
  StrCpy $3 0
  ${If} ${FileExists} "$INSTDIR\$1"
    ; GENERIC_WRITE, shared with every other access, OPEN_EXISTING.
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\$1", i 0x40000000, i 7, p 0, i 3, i 0x80, p 0) p.r2 ?e'
    Pop $3
    ${If} $2 == -1  ; INVALID_HANDLE_VALUE
      ${If} $3 = 0
        StrCpy $3 5
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r2)'
      StrCpy $3 0
    ${EndIf}
  ${EndIf}
!macroend
!macro WAIT_UNTIL_NOT_RUNNING UN
  ${Do}
    StrCpy $1 "tavrix.exe"
    Call ${UN}WriteError
    ${If} $3 = 0
      StrCpy $1 "tavrix-batch.exe"
      Call ${UN}WriteError
    ${EndIf}
    ${If} $3 = 0
      ${Break}
    ${ElseIf} $3 = 32  ; ERROR_SHARING_VIOLATION
    ${OrIf} $3 = 33    ; ERROR_LOCK_VIOLATION
      ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(TAVRIX_RUNNING)" /SD IDCANCEL IDCANCEL`
        SetErrorLevel 2
        Quit
      ${EndIf}
    ${ElseIf} $3 = 5   ; ERROR_ACCESS_DENIED
      MessageBox MB_OK|MB_ICONSTOP "$(TAVRIX_NO_RIGHTS)" /SD IDOK
      SetErrorLevel 5
      Quit
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$(TAVRIX_CANNOT_WRITE)" /SD IDOK
      SetErrorLevel $3
      Quit
    ${EndIf}
  ${Loop}
!macroend
Function WriteError
  !insertmacro WRITE_ERROR
FunctionEnd
Function WaitUntilNotRunning
  !insertmacro WAIT_UNTIL_NOT_RUNNING ""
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

; One Tavrix per target and user: an install for the current user beside
; one for all users would make two entries in Apps and Features and two
; Start menu shortcuts of the same name, and the uninstaller of one could
; not tell them apart. When the other kind of install is there, it says
; where and how to proceed, and ends with ERROR_PRODUCT_VERSION (1638),
; changing nothing.
!macro REFUSE_OTHER_SCOPE
  ${If} $MultiUser.InstallMode == "AllUsers"
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $1 "$(TAVRIX_INSTALLED_FOR_CURRENT_USER)"
  ${Else}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $1 "$(TAVRIX_INSTALLED_FOR_ALL_USERS)"
  ${EndIf}
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$1" /SD IDOK
    SetErrorLevel 1638
    Quit
  ${EndIf}
!macroend

; Installing an older version over a newer one asks first (No is the
; default); declining, or a silent run, ends with exit code 2 and changes
; nothing.
!macro ASK_BEFORE_DOWNGRADE
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "$0" "${VERSION}" $1
    ${If} $1 == 1
      ${IfNot} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(TAVRIX_NEWER_INSTALLED)" /SD IDNO IDYES`
        SetErrorLevel 2
        Quit
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro REFUSE_ALL_USERS_UNLESS_ADMIN
  ; The script sets no InstallDir, so $INSTDIR holds a folder here only
  ; when /D gave one.
  StrCpy $FolderGiven $INSTDIR
  !insertmacro MULTIUSER_INIT
  !insertmacro REFUSE_OTHER_SCOPE
  !insertmacro ASK_BEFORE_DOWNGRADE
FunctionEnd

; The finish page's "Run Tavrix". An all-users install runs elevated, and
; a program it started would run elevated too, with the administrator's
; rights (and, after an over-the-shoulder prompt, as the administrator).
; Explorer started with a program's path hands it to the shell that is
; already running, the signed-in user's own unelevated one, which starts
; it as that user, as a double click would.
Function RunTavrix
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\tavrix.exe"'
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
;
; Started without _?=, an NSIS uninstaller copies itself to the temporary
; folder and runs the copy with _?=FOLDER, so that it can remove its own
; file; $EXEPATH is then the copy, and $INSTDIR comes from _?=.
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
    UserInfo::GetAccountType
    Pop $1
    GetFullPathName /SHORT $2 $EXEDIR
    !ifdef UNINSTALL_COPY_NOT_ADMIN
      ${If} $2 != $0
        StrCpy $1 "User"
      ${EndIf}
    !endif
    ${If} $1 != "Admin"
    ${AndIf} $1 != "Power"
      ; Removing an all-users install needs an elevated uninstaller, and
      ; Settings starts it unelevated. Elevated code runs only from the
      ; install folder, which users cannot change (never from the copy in
      ; the user's temporary folder): the installed uninstaller starts again
      ; through Windows' consent prompt, with the same arguments and
      ; _?=FOLDER (last, unquoted, as NSIS reads it) so that it runs in
      ; place and removes this install. Run in place already and still
      ; without rights (no consent prompt on this system): it says so and
      ; ends with ERROR_ELEVATION_REQUIRED (740).
      ${If} $2 == $0
        MessageBox MB_OK|MB_ICONSTOP "$(TAVRIX_UNINSTALL_NEEDS_ADMIN)" /SD IDOK
        SetErrorLevel 740
        Quit
      ${EndIf}
      ${GetParameters} $2
      ${If} $2 != ""
        StrCpy $2 "$2 "
      ${EndIf}
      ClearErrors
      ExecShell "runas" "$INSTDIR\${UNINSTALLER}" "$2_?=$INSTDIR"
      ${If} ${Errors}
        ; The consent prompt was declined (or could not be shown).
        SetErrorLevel 1223  ; ERROR_CANCELLED
      ${EndIf}
      Quit
    ${EndIf}
    Call un.MultiUser.InstallMode.AllUsers
  ${EndIf}
FunctionEnd

Function un.WriteError
  !insertmacro WRITE_ERROR
FunctionEnd
Function un.WaitUntilNotRunning
  !insertmacro WAIT_UNTIL_NOT_RUNNING un.
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilNotRunning
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\tavrix.exe"
  Delete "$INSTDIR\tavrix-batch.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  ; Only an empty folder goes: files the user put there stay. Run in place
  ; (restarted elevated, or started with _?=), the uninstaller cannot remove
  ; its own file while it runs, nor so its folder; they stay. (Scheduled for
  ; removal at the next restart, the file would take with it the uninstaller
  ; of an install made again before that.)
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
