# install.cmake: the installed layout of Kestrelgen (`cmake --install`), in
# the GNU install directories:
#   bin/Kestrelgen                              the program
#   bin/kestrelgen                              the same, as shell users type it
#   share/kestrelgen/                           signal definitions, licences
#   share/locale/<lang>/LC_MESSAGES/Kestrelgen.mo   the translations
#   share/doc/kestrelgen/                       the user's guide, the licence
#   share/man/man1/Kestrelgen.1                 the manual page (kestrelgen.1 too)
#   share/applications, share/metainfo, share/icons/hicolor   the desktop entry
#   lib/kestrelgen/                             the program's modules, if any
# The program finds share/ relative to its own folder, so the installed tree
# can be moved; beside a build folder's executable it keeps using data/ and
# locale/ there.

# The guide goes into share/doc/kestrelgen whatever the project is called.
set(CMAKE_INSTALL_DOCDIR "share/doc/kestrelgen" CACHE PATH "Documentation (share/doc/kestrelgen)")
include(GNUInstallDirs)

set(KESTRELGEN_APPID org.example.kestrelgen)
set(KESTRELGEN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kestrelgen)

# The installed folders as the program sees them from its own folder.
file(RELATIVE_PATH rel_data ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kestrelgen)
file(RELATIVE_PATH rel_locale ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})
file(RELATIVE_PATH rel_doc ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DOCDIR})
set(KESTRELGEN_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kestrelgen)
file(RELATIVE_PATH rel_module ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${KESTRELGEN_INSTALL_MODULEDIR})
target_compile_definitions(kestrelgen_core PRIVATE
  KESTRELGEN_REL_DATADIR="${rel_data}"
  KESTRELGEN_REL_LOCALEDIR="${rel_locale}"
  KESTRELGEN_REL_DOCDIR="${rel_doc}"
  KESTRELGEN_REL_MODULEDIR="${rel_module}")

install(TARGETS Kestrelgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The lower-case command and its manual page: links beside the program's, by
# relative names, so that the installed tree can be moved.
install(CODE "
  foreach(link \"${CMAKE_INSTALL_BINDIR}/kestrelgen:Kestrelgen\"
               \"${CMAKE_INSTALL_MANDIR}/man1/kestrelgen.1:Kestrelgen.1\")
    string(REPLACE \":\" \";\" parts \"\${link}\")
    list(GET parts 0 name)
    list(GET parts 1 target)
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${name}\")
    get_filename_component(folder \"\${path}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(REMOVE \"\${path}\")
    file(CREATE_LINK \"\${target}\" \"\${path}\" SYMBOLIC RESULT failed)
    if(failed)
      message(FATAL_ERROR \"cannot make the link \${path}: \${failed}\")
    endif()
    message(STATUS \"Installing: \${path} -> \${target}\")
  endforeach()")
# A window module of the program, when the build makes one, goes into the
# program's own library folder.
if(TARGET Kestrelgen_kelto)
  install(TARGETS Kestrelgen_kelto LIBRARY DESTINATION ${KESTRELGEN_INSTALL_MODULEDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KESTRELGEN_INSTALL_DATADIR}
        PATTERN ".*" EXCLUDE)
install(DIRECTORY ${KESTRELGEN_DIR}/locale/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR}
        FILES_MATCHING PATTERN "*.mo")
install(FILES ${CMAKE_SOURCE_DIR}/Kestrelgen_ReadMe.txt ${CMAKE_SOURCE_DIR}/COPYING
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/Kestrelgen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${KESTRELGEN_APPID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${KESTRELGEN_APPID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme: the program's own 48x48 icon and the other sizes menus and
# software centres ask for, drawn from the same picture.
set(KESTRELGEN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KESTRELGEN_ICONS_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(size ${KESTRELGEN_ICON_SIZES})
  set(png ${KESTRELGEN_ICONS_DIR}/${size}x${size}/apps/${KESTRELGEN_APPID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRELGEN_ICONS_DIR}/${size}x${size}/apps
    COMMAND kestrelgen_icon_draw --png ${size} ${png}
    DEPENDS kestrelgen_icon_draw
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_files ${png})
endforeach()
add_custom_target(kestrelgen_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${KESTRELGEN_ICONS_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
