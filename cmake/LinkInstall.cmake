# What `cmake --install` puts where, in two components:
#   linkfix  linkfix, linkcsv, their manual pages, the README, the copyright
#            file and the bash completion (installed by default);
#   zebsim   the simulator and its manual page (installed only with
#            -DLINK_INSTALL_ZEBSIM=ON or `cmake --install BUILD --component zebsim`).
# The program targets add themselves to these components where they are
# defined; LINK_ZEBSIM_EXCLUDE is empty or EXCLUDE_FROM_ALL.

set(LINK_MAN1_DIR ${CMAKE_INSTALL_MANDIR}/man1)
set(LINK_COMPLETION_DIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)

# Manual pages go out compressed, as Debian's policy asks, where gzip exists.
find_program(LINK_GZIP gzip)
set(link_man_files)
foreach(page linkfix linkcsv zebsim)
  set(source ${CMAKE_SOURCE_DIR}/man/${page}.1)
  if(LINK_GZIP)
    set(built ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${built}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${LINK_GZIP} -9nc ${source} > ${built}
      DEPENDS ${source} VERBATIM)
    list(APPEND link_man_files ${built})
    set(link_man_${page} ${built})
  else()
    set(link_man_${page} ${source})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${link_man_files})

install(FILES ${link_man_linkfix} ${link_man_linkcsv} DESTINATION ${LINK_MAN1_DIR}
  COMPONENT linkfix)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/linkfix COMPONENT linkfix)
foreach(program linkfix linkcsv)
  install(FILES ${CMAKE_SOURCE_DIR}/completion/linkfix.bash DESTINATION ${LINK_COMPLETION_DIR}
    RENAME ${program} COMPONENT linkfix)
endforeach()

install(FILES ${link_man_zebsim} DESTINATION ${LINK_MAN1_DIR}
  COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zebsim COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})
install(FILES ${CMAKE_SOURCE_DIR}/completion/linkfix.bash DESTINATION ${LINK_COMPLETION_DIR}
  RENAME zebsim COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})

if(LINK_TESTS)
  foreach(program linkfix linkcsv zebsim)
    add_test(NAME man_page_${program}
      COMMAND ${CMAKE_SOURCE_DIR}/man/check-page ${CMAKE_SOURCE_DIR}/man/${program}.1
              $<TARGET_FILE:${program}>)
    add_test(NAME bash_completion_${program}
      COMMAND ${CMAKE_SOURCE_DIR}/completion/check-completion
              ${CMAKE_SOURCE_DIR}/completion/linkfix.bash $<TARGET_FILE:${program}>)
  endforeach()
  add_test(NAME install_layout
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-install ${CMAKE_BINARY_DIR})
endif()
