# What the packages hold beside the two programs and their man pages, and
# how they are made:
#   Linux:   cpack -G DEB (in the build folder) makes vemra_VERSION_ARCH.deb.
#   Windows: cmake --build build-windows --target zip makes
#            vemra-VERSION-windows-x86_64.zip of the two .exe files, the
#            README and the copyright.

if(NOT WIN32)
  # bash-completion loads a command's completion from a file of its name.
  foreach(command vemra vemra-midi)
    install(FILES dist/completion.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME ${command})
  endforeach()
  install(FILES README.md dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  if(VEMRA_TESTS)
    find_program(VEMRA_BASH bash)
    if(VEMRA_BASH)
      add_test(NAME bash_completion COMMAND ${VEMRA_BASH} ${PROJECT_SOURCE_DIR}/dist/completion_test.sh
                                            ${PROJECT_SOURCE_DIR}/dist/completion.bash $<TARGET_FILE:vemra-midi>)
    endif()
  endif()
endif()

set(CPACK_PACKAGE_NAME vemra)
set(CPACK_PACKAGE_VENDOR "The vemra developers")
set(CPACK_PACKAGE_CONTACT "vemra maintainers <maintainers@users.noreply.c-seed-cf4ef80c.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text score of timed note events, of MIDI files and of MusicXML scores")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "vemra reads timed note events (a time in ticks and a note) on standard input
and draws them as a text score on a vertical grand staff, one line per row of
ticks. vemra-midi reads a Standard MIDI File or a MusicXML score (plain or
compressed) and prints its notes as vemra's event lines, or with --score
draws its score in one step.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, git")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Linked statically, the programs depend on no library; otherwise
# dpkg-shlibdeps (package dpkg-dev) finds what they need.
if(NOT (VEMRA_STATIC AND NOT VEMRA_SANITIZE))
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

if(WIN32)
  # A zip of the files alone, in one folder: what a Windows user unpacks
  # and runs, with nothing to install.
  set(vemra_zip_name vemra-${PROJECT_VERSION}-windows-x86_64)
  set(vemra_zip_folder ${CMAKE_BINARY_DIR}/${vemra_zip_name})
  add_custom_target(zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${vemra_zip_folder}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${vemra_zip_folder}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vemra> $<TARGET_FILE:vemra-midi>
            ${PROJECT_SOURCE_DIR}/README.md ${vemra_zip_folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/dist/copyright
            ${vemra_zip_folder}/copyright.txt
    COMMAND ${CMAKE_STRIP} ${vemra_zip_folder}/vemra.exe ${vemra_zip_folder}/vemra-midi.exe
    COMMAND ${CMAKE_COMMAND} -E tar cf ${vemra_zip_name}.zip --format=zip ${vemra_zip_name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS vemra vemra-midi
    COMMENT "Making ${vemra_zip_name}.zip"
    VERBATIM)
endif()
