# `cmake --install build [--prefix DIR]`: the two programs in bin/, the supplied files in
# share/korvadex/ (where the programs look for them: ../share/korvadex beside bin/), and the man
# pages. Only the German pages exist, so they go where `man` finds them in every language.
include(GNUInstallDirs)
install(TARGETS korvadex quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
    ${KORVADEX_DATA_DIR}/G_KAL.GK3
    ${KORVADEX_DATA_DIR}/KORVADEX.HLP
    ${KORVADEX_DATA_DIR}/KORVADEX.HLQ
    ${KORVADEX_DATA_DIR}/KORVADEX.HSD
    ${KORVADEX_DATA_DIR}/KVHLP.DEF
  DESTINATION ${CMAKE_INSTALL_DATADIR}/korvadex)
install(FILES man/korvadex.1 man/quorvel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The reminders as a service of the user (korvadex erinnern), naming the planner where it is
# installed: the prefix is known only when `cmake --install` runs.
install(CODE "
  file(READ \"${PROJECT_SOURCE_DIR}/cmake/korvadex-erinnern.service.in\" unit)
  string(REPLACE \"@BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" unit \"\${unit}\")
  set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/systemd/user/korvadex-erinnern.service\")
  message(STATUS \"Installing: \${target}\")
  file(WRITE \"\${target}\" \"\${unit}\")
")
