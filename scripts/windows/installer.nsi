; Installer of the Windows edition. The timetabling program starts
; TransTesmoraPlanif.exe from its own folder and reads Tempolix.ini there, so
; everything goes into that folder, which holds the timetabling program's own
; files too: the installer writes only the files it brings, and the uninstaller
; removes only those, one by one.
;
;   makensis -INPUTCHARSET UTF8 -DBIN_DIR=<folder of the built programs> \
;            -DVERSION=<x.y.z> [-DOUT_FILE=<installer .exe>] installer.nsi
;
; BIN_DIR holds TransTesmoraPlanif.exe, transtesmora.exe, SENEMATERIAS.DBF and
; the help folder help/. scripts/windows/package.sh is the usual caller.

Unicode true

!ifndef BIN_DIR
  !error "Falta -DBIN_DIR=<carpeta con los programas compilados>"
!endif
!ifndef VERSION
  !error "Falta -DVERSION=<versión, p. ej. 1.1.0>"
!endif
!searchparse /noerrors "${VERSION}" "" TT_V1 "." TT_V2 "." TT_V3
!ifndef TT_V3
  !error "La versión ha de tener la forma x.y.z: ${VERSION}"
!endif
!ifndef OUT_FILE
  !define OUT_FILE "transtesmora-${VERSION}-instalador.exe"
!endif

!define TT_NAME "transtesmora"
!define TT_DESKTOP "TransTesmoraPlanif.exe"
!define TT_UNINSTALLER "desinstalar-transtesmora.exe"
!define TT_UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\transtesmora"
; The Start menu folder carries the name the desktop menu shows on Linux.
!define TT_MENU "$SMPROGRAMS\TransTesmora"
!define TT_MENU_DESKTOP "TransTesmoraPlanif.lnk"
!define TT_MENU_UNINSTALL "Desinstalar TransTesmora.lnk"

; Both macros list the help folder file by file.
!tempfile TT_HELP_NSH
!system '/bin/bash "${__FILEDIR__}/installer-help.sh" "${BIN_DIR}" "${TT_HELP_NSH}"' = 0
!include /CHARSET=UTF8 "${TT_HELP_NSH}"
!delfile "${TT_HELP_NSH}"

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

Name "transtesmora ${VERSION}"
OutFile "${OUT_FILE}"
; The trailing backslash keeps Browse from appending "Tempolix" to the folder
; the user picks: the programs go into that very folder.
InstallDir "C:\Tempolix\"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "transtesmora ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${TT_V1}.${TT_V2}.${TT_V3}.0"
VIAddVersionKey /LANG=0 "ProductName" "transtesmora"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalador de transtesmora ${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "transtesmora"

!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!define MUI_PAGE_HEADER_TEXT "Carpeta del programa de horarios"
!define MUI_PAGE_HEADER_SUBTEXT "transtesmora ${VERSION} se instala junto al programa de horarios."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Elija la carpeta del programa de horarios. TransTesmoraPlanif ha de quedar en ella: el programa de horarios lo abre desde su propia carpeta y lee allí el resultado, Tempolix.ini.$\r$\n$\r$\nEl instalador solo añade sus propios archivos; Tempolix.ini y los demás archivos de la carpeta quedan como están."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Carpeta del programa de horarios"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "transtesmora necesita Windows de 64 bits." /SD IDOK
    Abort
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "Hacen falta permisos de administrador para instalar transtesmora." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  ; The folder page offers the folder of an earlier installation; a silent
  ; installation goes where /D= (or the default) says, without guessing.
  ${IfNot} ${Silent}
  ${AndIf} $INSTDIR == "C:\Tempolix"
    ReadRegStr $0 HKLM "${TT_UNINST_KEY}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
FunctionEnd

; Tempolix only finds the program in its own folder: a folder that does not
; exist yet is most likely a typing slip.
Function CheckFolder
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "La carpeta $INSTDIR no existe.$\r$\n$\r$\nEl programa de horarios solo encuentra TransTesmoraPlanif en su propia carpeta. ¿Instalar de todos modos?" IDNO`
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "transtesmora"
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "${BIN_DIR}/${TT_DESKTOP}"
  File "${BIN_DIR}/transtesmora.exe"
  File "${BIN_DIR}/SENEMATERIAS.DBF"
  !insertmacro TT_HELP_INSTALL

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${TT_UNINSTALLER}"

  ; SetOutPath above makes the folder the shortcuts' working folder.
  CreateDirectory "${TT_MENU}"
  CreateShortcut "${TT_MENU}\${TT_MENU_DESKTOP}" "$INSTDIR\${TT_DESKTOP}"
  CreateShortcut "${TT_MENU}\${TT_MENU_UNINSTALL}" "$INSTDIR\${TT_UNINSTALLER}"

  WriteRegStr HKLM "${TT_UNINST_KEY}" "DisplayName" "transtesmora ${VERSION}"
  WriteRegStr HKLM "${TT_UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${TT_UNINST_KEY}" "Publisher" "transtesmora"
  WriteRegStr HKLM "${TT_UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${TT_UNINST_KEY}" "DisplayIcon" "$INSTDIR\${TT_DESKTOP}"
  WriteRegStr HKLM "${TT_UNINST_KEY}" "UninstallString" '"$INSTDIR\${TT_UNINSTALLER}"'
  WriteRegStr HKLM "${TT_UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${TT_UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${TT_UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${TT_UNINST_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  ; Only what the installer brought. Tempolix.ini and every other file of the
  ; timetabling program stay, and so does the folder that holds them.
  Delete "$INSTDIR\${TT_DESKTOP}"
  Delete "$INSTDIR\transtesmora.exe"
  Delete "$INSTDIR\SENEMATERIAS.DBF"
  !insertmacro TT_HELP_UNINSTALL

  Delete "${TT_MENU}\${TT_MENU_DESKTOP}"
  Delete "${TT_MENU}\${TT_MENU_UNINSTALL}"
  RMDir "${TT_MENU}"

  DeleteRegKey HKLM "${TT_UNINST_KEY}"

  Delete "$INSTDIR\${TT_UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
