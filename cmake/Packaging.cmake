# Installing and the Debian package.
#
# The programs that load the sound plugin (the player and tandril, whose
# `sound` and `run` commands play through the sound engine) find plugins only
# in their own folder, so they live with the plugin in a private folder,
# <libdir>/tandril, and <bindir> holds relative links to them. The links keep
# a relocated install working: the kernel resolves them, so each program still
# sees the private folder as its own, and `tandril publish` finds the player
# beside itself.
include(GNUInstallDirs)

set(TANDRIL_INSTALL_PRIVATEDIR ${CMAKE_INSTALL_LIBDIR}/tandril)

install(TARGETS tandril tandril-player RUNTIME DESTINATION ${TANDRIL_INSTALL_PRIVATEDIR})
install(TARGETS zvpmp3 LIBRARY DESTINATION ${TANDRIL_INSTALL_PRIVATEDIR})
# The Windows player goes beside the Linux one, where publish looks for it.
if(TANDRIL_HAS_WINDOWS_PLAYER)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/bin/tandril-player.exe ${CMAKE_BINARY_DIR}/bin/zvpmp3.dll
    DESTINATION ${TANDRIL_INSTALL_PRIVATEDIR})
endif()
install(TARGETS sq RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(RELATIVE_PATH tandril_link_target /root/${CMAKE_INSTALL_BINDIR} /root/${TANDRIL_INSTALL_PRIVATEDIR})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
foreach(program tandril tandril-player)
  file(CREATE_LINK ${tandril_link_target}/${program} ${CMAKE_BINARY_DIR}/install-links/${program} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install-links/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

if(TARGET tandril_man_pages)
  install(DIRECTORY ${TANDRIL_MAN_DIR}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 FILES_MATCHING PATTERN "*.1")
endif()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tandril)
set(CPACK_PACKAGE_VENDOR "Tandril developers")
set(CPACK_PACKAGE_CONTACT "Tandril developers <tandril@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player and authoring tool for interactive 3D presentations")
set(CPACK_PACKAGE_DESCRIPTION "Tandril plays interactive 3D presentations: walk-throughs, product viewers and small games.
The package holds the player, the tandril authoring tool, the sq Squirrel interpreter and the MP3 plugin of the sound engine.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The Depends field comes from the libraries the programs link, as Debian's
# own packages get it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Overlay text stands in Liberation faces for the common Windows ones;
# `tandril run` starts a private X server when there is no display.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xvfb, xauth")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
