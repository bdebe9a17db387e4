; The Kestrow installer for 64-bit Windows, made by makensis on Linux
; (packaging/windows/CMakeLists.txt passes the defines below):
;   VERSION   the project version, "1.0.0"
;   STAGE     the folder that holds the files to install
;   OUTFILE   the installer to write
;   ICON      the program's icon (.ico)
; Installed per machine: the program folder under Program Files, a Start menu
; folder, the entry in Apps and Features, and "Check with Kestrow" on folders
; in Explorer's context menu. The uninstaller removes all
; of it. Silent use: setup.exe /S [/D=FOLDER], uninstall.exe /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define PRODUCT "Kestrow"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrow"
!define FOLDER_VERB_KEY "Software\Classes\Directory\shell\Kestrow"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "The Kestrow developers"

!include "MUI2.nsh"
!define MUI_ABORTWARNING
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString HelpEntry ${LANG_ENGLISH} "${PRODUCT} Help"
LangString HelpEntry ${LANG_JAPANESE} "${PRODUCT} ヘルプ"
LangString ReadMeEntry ${LANG_ENGLISH} "${PRODUCT} Read Me"
LangString ReadMeEntry ${LANG_JAPANESE} "${PRODUCT} お読みください"

; Shortcuts, the folder verb and the uninstall entry are for every user, in
; the 64-bit view of the registry.
!macro MachineWide
    SetShellVarContext all
    SetRegView 64
!macroend

Function .onInit
    !insertmacro MachineWide
FunctionEnd

Function un.onInit
    !insertmacro MachineWide
FunctionEnd

Section "Kestrow"
    SetOutPath "$INSTDIR"
    File "${STAGE}/kestrow.exe"
    File "${STAGE}/kestrow-check.exe"
    File "${STAGE}/kestrow.TXT"
    File "${STAGE}/README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\kestrow.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(HelpEntry).lnk" "$INSTDIR\kestrow.TXT"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(ReadMeEntry).lnk" "$INSTDIR\README.txt"
    ; Explorer's context menu on folders: "Check with Kestrow" starts the
    ; window on the folder. The folder's path is one quoted argument.
    WriteRegStr HKLM "${FOLDER_VERB_KEY}" "" "Check with Kestrow"
    WriteRegStr HKLM "${FOLDER_VERB_KEY}" "Icon" "$INSTDIR\kestrow.exe"
    WriteRegStr HKLM "${FOLDER_VERB_KEY}\command" "" '"$INSTDIR\kestrow.exe" "%1"'

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Kestrow developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrow.exe"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    DeleteRegKey HKLM "${FOLDER_VERB_KEY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    ; The Start menu folder is the installer's own (its entries' names
    ; follow the language the installer ran in).
    RMDir /r "$SMPROGRAMS\${PRODUCT}"

    ; Only the files installed here: a folder the user chose may hold others.
    Delete "$INSTDIR\kestrow.exe"
    Delete "$INSTDIR\kestrow-check.exe"
    Delete "$INSTDIR\kestrow.TXT"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
