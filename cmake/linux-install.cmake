# Installing on Linux and the Debian package.
#
# The programs go to bin/ and their data to share/transtesmora/, where a program
# finds them relative to itself (ProgramDataFolders); a build folder keeps its data
# beside the executables and goes on working as it is. The Windows edition has an
# installer of its own (scripts/windows/package.sh), so nothing here is read there.

# The programs look for exactly this folder next to their own: not configurable.
set(TT_INSTALL_DATA share/transtesmora)
set(TT_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/linux)
set(TT_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

set(TT_DEB_MAINTAINER "Equipo de transtesmora <transtesmora@example.org>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")

install(TARGETS transtesmora RUNTIME DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/bin/SENEMATERIAS.DBF DESTINATION ${TT_INSTALL_DATA})

set(tt_man_pages transtesmora)
if(TARGET TransTesmoraPlanif)
  list(APPEND tt_man_pages TransTesmoraPlanif)
  install(TARGETS TransTesmoraPlanif RUNTIME DESTINATION bin)
  # The same pages and pictures the build copies beside the program.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/help/ DESTINATION ${TT_INSTALL_DATA}/help)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/img/ DESTINATION ${TT_INSTALL_DATA}/help/img
          FILES_MATCHING PATTERN "*.png" PATTERN "windows" EXCLUDE)
  # The menu entry and its icon.
  install(FILES ${TT_PACKAGING}/transtesmora.desktop DESTINATION share/applications)
  install(FILES ${TT_PACKAGING}/transtesmora.svg
          DESTINATION share/icons/hicolor/scalable/apps)
  foreach(size 48 64 128)
    install(FILES ${TT_PACKAGING}/transtesmora-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME transtesmora.png)
  endforeach()
endif()

# Manual pages (Spanish) and the changelog, compressed as Debian wants them: gzip
# at its best, without a name or a time stamp inside.
find_program(TT_GZIP gzip REQUIRED)
string(TIMESTAMP TT_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(tt_compressed)
foreach(page ${tt_man_pages})
  configure_file(${TT_PACKAGING}/${page}.1.in ${TT_PACKAGING_OUT}/${page}.1 @ONLY)
  list(APPEND tt_compressed ${TT_PACKAGING_OUT}/${page}.1)
  # The same Spanish page is also the default one: the programs speak only
  # Spanish, and without a page there a user whose language is not Spanish would
  # get no manual at all.
  install(FILES ${TT_PACKAGING_OUT}/${page}.1.gz DESTINATION share/man/es/man1)
  install(FILES ${TT_PACKAGING_OUT}/${page}.1.gz DESTINATION share/man/man1)
endforeach()
configure_file(${TT_PACKAGING}/changelog.in ${TT_PACKAGING_OUT}/changelog @ONLY)
list(APPEND tt_compressed ${TT_PACKAGING_OUT}/changelog)
set(tt_compressed_outputs)
foreach(file ${tt_compressed})
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${TT_GZIP} -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND tt_compressed_outputs ${file}.gz)
endforeach()
add_custom_target(ttlinuxdocs ALL DEPENDS ${tt_compressed_outputs})
install(FILES ${TT_PACKAGING}/copyright ${TT_PACKAGING_OUT}/changelog.gz
        DESTINATION share/doc/transtesmora)

# --- The Debian package: cpack in the build folder ---------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME transtesmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TT_DEB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # transtesmora_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TT_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from the binaries; Qt's platform plugins are loaded at run
# time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET TransTesmoraPlanif)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"exchange of school data between Séneca/Planificación and Tempolix
Traspasa los datos de un instituto entre Séneca (documentos XML de
intercambio) y la exportación de Planificación, por un lado, y las tablas
dBase de trabajo de Tempolix, el programa de horarios, por otro: exporta
cursos, materias, profesorado, aulas, grupos y tramos horarios, e importa el
horario calculado como documento XML para Séneca. Trae el programa de
escritorio TransTesmoraPlanif, con su ayuda en español, y la herramienta de
órdenes transtesmora.

Transfers a school's data between Séneca (XML exchange documents) and the
Planificación export on one side and the dBase working tables of the Tempolix
timetabling program on the other: it exports courses, subjects, teachers,
rooms, groups and time slots, and imports the computed timetable as an XML
document for Séneca. It brings the desktop program TransTesmoraPlanif, with
its help in Spanish, and the command-line tool transtesmora.")
include(CPack)
