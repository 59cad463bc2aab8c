# Installs the menu entry with its Exec naming the installed program by its full path. KWin
# grants its window management protocol (minimised starts on Plasma's Wayland) to the program
# an entry's Exec names, and it resolves a bare name against its own working folder, not
# PATH. The prefix is known only now: cpack installs under a prefix of its own.
# Set by the install rule: VELKOR_ENTRY_SOURCE, VELKOR_ENTRY_WORK, VELKOR_BINDIR,
# VELKOR_DATADIR.
file(READ "${VELKOR_ENTRY_SOURCE}" entry)
set(program "${CMAKE_INSTALL_PREFIX}/${VELKOR_BINDIR}/velkor")
string(REPLACE "\nExec=velkor\n" "\nExec=${program}\n" installed "${entry}")
if(installed STREQUAL entry)
    message(FATAL_ERROR "${VELKOR_ENTRY_SOURCE} has no line Exec=velkor")
endif()
file(WRITE "${VELKOR_ENTRY_WORK}/velkor.desktop" "${installed}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VELKOR_DATADIR}/applications" TYPE FILE
    FILES "${VELKOR_ENTRY_WORK}/velkor.desktop")
