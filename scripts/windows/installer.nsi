; The Windows installer of TALIRO APP, dist/TALIRO-setup.exe, made by
; scripts/windows/package.sh from the files staged for the zip:
;
;   makensis -INPUTCHARSET UTF8 -DSTAGE=<staged TALIRO folder>
;            -DVERSION_NSH=<build>/generated/taliro_version.nsh
;            -DFILES_NSH=<the staged files' removal list> -DICON=<taliro.ico>
;            -DOUTFILE=<setup.exe> installer.nsi
;
; The program keeps its register (baza.db), Opcije.ini and backup\ beside
; itself, so it is installed where the user may write, without administrator
; rights: by default %LOCALAPPDATA%\Programs\TALIRO; a folder under Program
; Files is refused.
;
; Silent use (/D= comes last and takes no quotes, even with blanks):
;   TALIRO-setup.exe /S [/DEMO] [/D=C:\folder]
;   /DEMO   a first installation starts on the demo register (else the empty one)
; Exit codes: 0 installed, 1 cancelled by the user, 2 refused (a folder under
; Program Files, or the program still running from the folder).
; The uninstaller: uninstall.exe [/S]; it keeps baza.db, Opcije.ini and backup\.

Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "${VERSION_NSH}"
!include "${FILES_NSH}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TALIRO"
!define SHORTCUT "${TALIRO_PRODUCT}.lnk"

Name "${TALIRO_PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\TALIRO"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${TALIRO_PRODUCT} ${TALIRO_VERSION}"

; "prazna" or "demo": the folder under baze\ whose baza.db a first
; installation puts beside the program.
Var Register
Var EmptyChoice
Var DemoChoice

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
Page custom RegisterPage RegisterPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\taliro.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Pokreni ${TALIRO_PRODUCT}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\PROCITAJ.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Prikaži uputstvo PROCITAJ.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${TALIRO_PRODUCT} će biti uklonjen iz foldera ispod. Evidencija (baza.db), podešavanja (Opcije.ini) i rezervne kopije (folder backup) ostaju u tom folderu."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SerbianLatin"

VIProductVersion "${TALIRO_VERSION4}"
VIFileVersion "${TALIRO_VERSION4}"
VIAddVersionKey /LANG=${LANG_SERBIANLATIN} "ProductName" "${TALIRO_PRODUCT}"
VIAddVersionKey /LANG=${LANG_SERBIANLATIN} "CompanyName" "${TALIRO_COMPANY}"
VIAddVersionKey /LANG=${LANG_SERBIANLATIN} "FileDescription" "${TALIRO_PRODUCT} - instalacija"
VIAddVersionKey /LANG=${LANG_SERBIANLATIN} "FileVersion" "${TALIRO_VERSION}"
VIAddVersionKey /LANG=${LANG_SERBIANLATIN} "ProductVersion" "${TALIRO_VERSION}"
VIAddVersionKey /LANG=${LANG_SERBIANLATIN} "LegalCopyright" ""

; $0: 1 when $INSTDIR is Program Files or a folder under it, else 0.
!macro UNDER_FOLDER root
    StrLen $2 "${root}"
    ${If} $2 > 0
        StrCpy $1 $INSTDIR $2
        ${If} $1 == "${root}" ; compared without regard to case
            StrCpy $1 $INSTDIR 1 $2
            ${If} $1 == "\"
            ${OrIf} $1 == ""
                StrCpy $0 1
            ${EndIf}
        ${EndIf}
    ${EndIf}
!macroend
Function UnderProgramFiles
    StrCpy $0 0
    !insertmacro UNDER_FOLDER $PROGRAMFILES64
    !insertmacro UNDER_FOLDER $PROGRAMFILES32
FunctionEnd

!define PROGRAM_FILES_REFUSED "${TALIRO_PRODUCT} se ne instalira u folder Program Files.$\r$\n$\r$\nProgram čuva evidenciju (baza.db), podešavanja (Opcije.ini) i rezervne kopije (folder backup) u svom folderu i upisuje ih pri svakom radu, a u Program Files Windows dozvoljava upis samo administratoru.$\r$\n$\r$\nIzaberite folder u kome vaš korisnik sme da piše, na primer$\r$\n$LOCALAPPDATA\Programs\TALIRO"

; Whether taliro.exe or taliro-baza.exe of $INSTDIR is running ($0: 1 or 0):
; Windows lets no one open a running program's file for writing. And a
; loop that asks the user to close it, ending the installer (code 2) when
; the user gives up (in silent use at once).
!macro RUNNING_CHECKS un
Function ${un}ProgramRunning
    StrCpy $0 0
    ${If} ${FileExists} "$INSTDIR\taliro.exe"
        ClearErrors
        FileOpen $1 "$INSTDIR\taliro.exe" a
        ${If} ${Errors}
            StrCpy $0 1
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\taliro-baza.exe"
        ClearErrors
        FileOpen $1 "$INSTDIR\taliro-baza.exe" a
        ${If} ${Errors}
            StrCpy $0 1
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
FunctionEnd

Function ${un}WaitUntilClosed
    ${Do}
        Call ${un}ProgramRunning
        ${If} $0 == 0
            ${ExitDo}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${TALIRO_PRODUCT} je pokrenut iz foldera$\r$\n$INSTDIR$\r$\n$\r$\nZatvorite program (i taliro-baza.exe, ako radi), pa pokušajte ponovo." /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro RUNNING_CHECKS ""
!insertmacro RUNNING_CHECKS "un."

; $0: 1 when the folder has no register yet, so that one is put there: no
; baza.db, and no server named in Opcije.ini's [Baza].
Function RegisterNeeded
    StrCpy $0 0
    ${IfNot} ${FileExists} "$INSTDIR\baza.db"
        ClearErrors
        ReadINIStr $1 "$INSTDIR\Opcije.ini" "Baza" "Server"
        ${If} $1 == ""
            StrCpy $0 1
        ${EndIf}
    ${EndIf}
FunctionEnd

Function .onInit
    StrCpy $Register "prazna"
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/DEMO" $2
    ${IfNot} ${Errors}
        StrCpy $Register "demo"
    ${EndIf}
    ${If} ${Silent}
        Call UnderProgramFiles
        ${If} $0 == 1
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Function FolderPageLeave
    Call UnderProgramFiles
    ${If} $0 == 1
        MessageBox MB_OK|MB_ICONSTOP "${PROGRAM_FILES_REFUSED}"
        Abort
    ${EndIf}
    Call ProgramRunning
    ${If} $0 == 1
        MessageBox MB_OK|MB_ICONEXCLAMATION "${TALIRO_PRODUCT} je pokrenut iz foldera$\r$\n$INSTDIR$\r$\n$\r$\nZatvorite program (i taliro-baza.exe, ako radi), pa nastavite."
        Abort
    ${EndIf}
FunctionEnd

; The choice of the first register; not shown when the folder has one.
Function RegisterPage
    Call RegisterNeeded
    ${If} $0 == 0
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Evidencija" "S kojom evidencijom program počinje rad"
    nsDialogs::Create 1018
    Pop $1
    ${If} $1 == error
        Abort
    ${EndIf}
    ${NSD_CreateLabel} 0 0 100% 24u "U folderu programa još nema evidencije (datoteke baza.db). Izaberite s kojom evidencijom program počinje:"
    Pop $1
    ${NSD_CreateRadioButton} 12u 30u -12u 12u "Prazna evidencija, za rad vaše firme"
    Pop $EmptyChoice
    ${NSD_CreateRadioButton} 12u 46u -12u 20u "Evidencija sa primerima, za probu programa (tri firme, osam banaka i nekoliko stotina čekova)"
    Pop $DemoChoice
    ${NSD_CreateLabel} 0 78u 100% 40u "Ako firma već ima svoju evidenciju, posle instalacije zatvorite program i kopirajte njenu datoteku baza.db u folder programa, preko ove. Postojeće datoteke baza.db i Opcije.ini i folder backup instalacija nikada ne menja."
    Pop $1
    ${If} $Register == "demo"
        ${NSD_Check} $DemoChoice
    ${Else}
        ${NSD_Check} $EmptyChoice
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function RegisterPageLeave
    ${NSD_GetState} $DemoChoice $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $Register "demo"
    ${Else}
        StrCpy $Register "prazna"
    ${EndIf}
FunctionEnd

Section "${TALIRO_PRODUCT}" ProgramSection
    SectionIn RO
    Call WaitUntilClosed
    ; An earlier installation's own uninstaller removes its files (and only
    ; those: never baza.db, Opcije.ini or backup\), so that nothing of the
    ; older version stays behind.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        DetailPrint "Uklanjanje prethodne verzije"
        ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    ${EndIf}
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*"
    Call RegisterNeeded
    ${If} $0 == 1
        DetailPrint "Evidencija: baze\$Register\baza.db"
        CopyFiles /SILENT "$INSTDIR\baze\$Register\baza.db" "$INSTDIR\baza.db"
    ${EndIf}
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\taliro.exe" "" "$INSTDIR\taliro.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${TALIRO_PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${TALIRO_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${TALIRO_COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\taliro.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Prečica na radnoj površini" DesktopSection
    SetOutPath "$INSTDIR"
    CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\taliro.exe" "" "$INSTDIR\taliro.exe" 0
SectionEnd

Section "Uninstall"
    Call un.WaitUntilClosed
    ; The files the installer put here, by name; what the program and the
    ; user made here (baza.db, Opcije.ini, backup\) stays.
    !insertmacro TALIRO_REMOVE_FILES
    Delete "$INSTDIR\uninstall.exe"
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$DESKTOP\${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    RMDir "$INSTDIR"
    ${If} ${FileExists} "$INSTDIR\baza.db"
    ${OrIf} ${FileExists} "$INSTDIR\Opcije.ini"
    ${OrIf} ${FileExists} "$INSTDIR\backup\*.*"
        DetailPrint "Evidencija, podešavanja i rezervne kopije ostaju u folderu $INSTDIR"
        MessageBox MB_OK|MB_ICONINFORMATION "Evidencija (baza.db), podešavanja (Opcije.ini) i rezervne kopije (folder backup) nisu obrisani. Ostaju u folderu$\r$\n$INSTDIR" /SD IDOK
    ${EndIf}
SectionEnd
