# What `cmake --install` puts where, in two components:
#   linkfix  linkfix, linkcsv, linkjob, their manual pages, a README, the changelog,
#            the copyright file and the bash completion (installed by default);
#   zebsim   the simulator, its manual page, documents and sample store (installed only with
#            -DLINK_INSTALL_ZEBSIM=ON or `cmake --install BUILD --component zebsim`).
# The program targets add themselves to these components where they are
# defined; LINK_ZEBSIM_EXCLUDE is empty or EXCLUDE_FROM_ALL.

set(LINK_MAN1_DIR ${CMAKE_INSTALL_MANDIR}/man1)
set(LINK_COMPLETION_DIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)

# Manual pages go out compressed, as Debian's policy asks, where gzip exists.
find_program(LINK_GZIP gzip)
set(link_man_files)
foreach(page linkfix linkcsv linkjob zebsim)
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

# The documents of each package: a README for someone who installed it
# (the user's documents of doc/, without the source tree's scripts and
# build folder), the changelog (kept in the
# tree, one entry per release) and the copyright file. Compressed as the
# manual pages are.
set(link_user_readme ${CMAKE_SOURCE_DIR}/packaging/user-readme)
set(link_doc_dir ${CMAKE_BINARY_DIR}/doc)
set(link_linkfix_docs ${CMAKE_SOURCE_DIR}/doc/surveyor-guide.md ${CMAKE_SOURCE_DIR}/doc/support.md)
set(link_zebsim_docs ${CMAKE_SOURCE_DIR}/doc/zebsim.md)
set(link_doc_files)
foreach(package linkfix zebsim)
  set(dir ${link_doc_dir}/${package})
  set(gz "")
  set(changelog_command ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog
    ${dir}/changelog)
  if(LINK_GZIP)
    set(gz .gz)
    set(changelog_command ${LINK_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog >
      ${dir}/changelog.gz)
  endif()
  add_custom_command(OUTPUT ${dir}/README.md${gz} ${dir}/changelog${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${link_user_readme} ${dir}/README.md${gz} ${link_${package}_docs}
    COMMAND ${changelog_command}
    DEPENDS ${link_user_readme} ${link_${package}_docs} ${CMAKE_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  list(APPEND link_doc_files ${dir}/README.md${gz} ${dir}/changelog${gz})
  set(link_docs_${package} ${dir}/README.md${gz} ${dir}/changelog${gz}
    ${CMAKE_SOURCE_DIR}/packaging/copyright)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${link_doc_files})

install(FILES ${link_man_linkfix} ${link_man_linkcsv} ${link_man_linkjob} DESTINATION ${LINK_MAN1_DIR}
  COMPONENT linkfix)
install(FILES ${link_docs_linkfix}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/linkfix COMPONENT linkfix)
foreach(program linkfix linkcsv linkjob)
  install(FILES ${CMAKE_SOURCE_DIR}/completion/linkfix.bash DESTINATION ${LINK_COMPLETION_DIR}
    RENAME ${program} COMPONENT linkfix)
endforeach()

install(FILES ${link_man_zebsim} DESTINATION ${LINK_MAN1_DIR}
  COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})
install(FILES ${link_docs_zebsim}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zebsim COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})
# The sample store that zebsim(1) serves in its example.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/sim/sample/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zebsim/sample COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})
install(FILES ${CMAKE_SOURCE_DIR}/completion/linkfix.bash DESTINATION ${LINK_COMPLETION_DIR}
  RENAME zebsim COMPONENT zebsim ${LINK_ZEBSIM_EXCLUDE})

if(LINK_TESTS)
  foreach(program linkfix linkcsv linkjob zebsim)
    add_test(NAME man_page_${program}
      COMMAND ${CMAKE_SOURCE_DIR}/man/check-page ${CMAKE_SOURCE_DIR}/man/${program}.1
              $<TARGET_FILE:${program}>)
    add_test(NAME bash_completion_${program}
      COMMAND ${CMAKE_SOURCE_DIR}/completion/check-completion
              ${CMAKE_SOURCE_DIR}/completion/linkfix.bash $<TARGET_FILE:${program}>)
  endforeach()
  add_test(NAME install_layout
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-install ${CMAKE_BINARY_DIR})
  add_test(NAME packaging_files
    COMMAND ${CMAKE_SOURCE_DIR}/packaging/check-packaging ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  # apropos finds the pages by what they are about (needs man-db).
  find_program(LINK_MANDB mandb)
  find_program(LINK_APROPOS apropos)
  if(LINK_MANDB AND LINK_APROPOS)
    add_test(NAME man_pages_apropos
      COMMAND ${CMAKE_SOURCE_DIR}/man/check-apropos ${CMAKE_SOURCE_DIR}/man/linkfix.1
              ${CMAKE_SOURCE_DIR}/man/linkcsv.1 ${CMAKE_SOURCE_DIR}/man/zebsim.1
              ${CMAKE_SOURCE_DIR}/man/linkjob.1)
  endif()
endif()
