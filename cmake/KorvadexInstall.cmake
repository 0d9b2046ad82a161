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
