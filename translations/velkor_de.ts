<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CAlarmDlg</name>
    <message>
        <source>Launch at: %1</source>
        <translation>Start um: %1</translation>
    </message>
    <message>
        <source>Time now: %1</source>
        <translation>Jetzt: %1</translation>
    </message>
</context>
<context>
    <name>CGroupDlg</name>
    <message>
        <source>Click to change Icon</source>
        <translation>Klicken, um das Symbol zu ändern</translation>
    </message>
    <message>
        <source>Check to activate programs minimized</source>
        <translation>Ankreuzen, um die Programme minimiert zu starten</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Program %1: %2</source>
        <extracomment>Spoken names of a program row&apos;s buttons: %1 is the row&apos;s number, %2 the program.</extracomment>
        <translation>Programm %1: %2</translation>
    </message>
    <message>
        <source>Arguments of program %1: %2</source>
        <translation>Argumente von Programm %1: %2</translation>
    </message>
    <message>
        <source>Delete program %1: %2</source>
        <translation>Programm %1 entfernen: %2</translation>
    </message>
    <message>
        <source>Group icon: %1</source>
        <translation>Gruppensymbol: %1</translation>
    </message>
</context>
<context>
    <name>CHyperLink</name>
    <message>
        <source>The operating system is out
of memory or resources.</source>
        <translation>Dem Betriebssystem fehlt
es an Speicher oder Ressourcen.</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>Die angegebene Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>Der angegebene Pfad wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation>Das Betriebssystem verweigert
den Zugriff auf die angegebene Datei.</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>Für den Vorgang war nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
        <translation>Die .EXE-Datei ist ungültig
(keine Win32-.EXE oder Fehler im .EXE-Abbild).</translation>
    </message>
    <message>
        <source>A sharing violation occurred. </source>
        <translation>Eine Freigabeverletzung ist aufgetreten. </translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation>Die Zuordnung der Dateiendung ist
unvollständig oder ungültig.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because the request timed out.</source>
        <translation>Die DDE-Transaktion konnte nicht
abgeschlossen werden, da die Anfrage zu lange dauerte.</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>Die DDE-Transaktion ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
        <translation>Die DDE-Transaktion konnte nicht
abgeschlossen werden, da andere DDE-Transaktionen
bearbeitet wurden.</translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation>Der angegebenen Dateiendung ist
keine Anwendung zugeordnet.</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>Die angegebene Programmbibliothek wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation>Unbekannter Fehler (%1) aufgetreten.</translation>
    </message>
    <message>
        <source>Can&apos;t open link:

%1</source>
        <translation>Der Link lässt sich nicht öffnen:

%1</translation>
    </message>
</context>
<context>
    <name>CIconSelectDlg</name>
    <message>
        <source>selected</source>
        <translation>ausgewählt</translation>
    </message>
</context>
<context>
    <name>CTextEntryDlg</name>
    <message>
        <source>Enter File Arguments:</source>
        <translation>Argumente eingeben:</translation>
    </message>
</context>
<context>
    <name>CVelkorDlg</name>
    <message>
        <source>Program Velkor</source>
        <translation>Programm Velkor</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Gruppe %1</translation>
    </message>
    <message>
        <source>%1: alarm on at %2</source>
        <translation>%1: Wecker an um %2</translation>
    </message>
    <message>
        <source>%1: alarm off, set to %2</source>
        <translation>%1: Wecker aus, gestellt auf %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A button&apos;s spoken description: what it does (%1), for which group (%2).</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Launch %1</source>
        <translation>%1 starten</translation>
    </message>
</context>
<context>
    <name>DialogTemplates</name>
    <message>
        <source>Group name</source>
        <translation>Gruppenname</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Change Name</source>
        <translation>Name ändern</translation>
    </message>
    <message>
        <source>Change Icon and Name:</source>
        <translation>Symbol und Name:</translation>
    </message>
    <message>
        <source>Launch minimized</source>
        <translation>Minimiert starten</translation>
    </message>
    <message>
        <source>Program Velkor v%1
by the Velkor developers</source>
        <translation>Programm Velkor v%1
von den Velkor-Entwicklern</translation>
    </message>
    <message>
        <source>Set Alarm</source>
        <translation>Wecker an</translation>
    </message>
    <message>
        <source>Alarm Time: 00:00</source>
        <translation>Weckzeit: 00:00</translation>
    </message>
    <message>
        <source>Time now: 00:00</source>
        <translation>Jetzt: 00:00</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Program Velkor</source>
        <translation>Programm Velkor</translation>
    </message>
    <message>
        <source>Group 1</source>
        <translation>Gruppe 1</translation>
    </message>
    <message>
        <source>Select the new Icon:</source>
        <translation>Neues Symbol wählen:</translation>
    </message>
    <message>
        <source>Enter Group Name:</source>
        <translation>Gruppenname eingeben:</translation>
    </message>
    <message>
        <source>Info about</source>
        <translation>Info über</translation>
    </message>
    <message>
        <source>Set Timer</source>
        <translation>Wecker stellen</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Std.</translation>
    </message>
</context>
<context>
    <name>IconNames</name>
    <message>
        <source>empty slot</source>
        <translation>leerer Platz</translation>
    </message>
    <message>
        <source>scissors and ruler</source>
        <translation>Schere und Lineal</translation>
    </message>
    <message>
        <source>pens in a cup</source>
        <translation>Stifte im Becher</translation>
    </message>
    <message>
        <source>web browser</source>
        <translation>Webbrowser</translation>
    </message>
    <message>
        <source>mail envelope</source>
        <translation>Briefumschlag</translation>
    </message>
    <message>
        <source>clapperboard</source>
        <translation>Filmklappe</translation>
    </message>
    <message>
        <source>playing cards</source>
        <translation>Spielkarten</translation>
    </message>
    <message>
        <source>terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>paintbrush and paint</source>
        <translation>Pinsel und Farbe</translation>
    </message>
    <message>
        <source>music note</source>
        <translation>Musiknote</translation>
    </message>
    <message>
        <source>film reel</source>
        <translation>Filmrolle</translation>
    </message>
    <message>
        <source>calculator</source>
        <translation>Taschenrechner</translation>
    </message>
    <message>
        <source>calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>speech bubbles</source>
        <translation>Sprechblasen</translation>
    </message>
    <message>
        <source>notepad and pencil</source>
        <translation>Notizblock und Bleistift</translation>
    </message>
    <message>
        <source>filing cabinet</source>
        <translation>Aktenschrank</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>home folder</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>hard hat</source>
        <translation>Schutzhelm</translation>
    </message>
    <message>
        <source>gear wheel</source>
        <translation>Zahnrad</translation>
    </message>
    <message>
        <source>screwdriver and spanner</source>
        <translation>Schraubendreher und Schraubenschlüssel</translation>
    </message>
    <message>
        <source>text document</source>
        <translation>Textdokument</translation>
    </message>
    <message>
        <source>spreadsheet</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>presentation</source>
        <translation>Präsentation</translation>
    </message>
    <message>
        <source>drawing</source>
        <translation>Zeichnung</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>question mark</source>
        <translation>Fragezeichen</translation>
    </message>
    <message>
        <source>system monitor</source>
        <translation>Systemmonitor</translation>
    </message>
    <message>
        <source>computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>hard disk</source>
        <translation>Festplatte</translation>
    </message>
    <message>
        <source>compact disc</source>
        <translation>CD</translation>
    </message>
    <message>
        <source>printer</source>
        <translation>Drucker</translation>
    </message>
    <message>
        <source>photo camera</source>
        <translation>Fotokamera</translation>
    </message>
    <message>
        <source>video camera</source>
        <translation>Videokamera</translation>
    </message>
    <message>
        <source>joystick</source>
        <translation>Joystick</translation>
    </message>
    <message>
        <source>media player</source>
        <translation>Medienspieler</translation>
    </message>
    <message>
        <source>microphone</source>
        <translation>Mikrofon</translation>
    </message>
    <message>
        <source>server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>wireless network</source>
        <translation>Funknetz</translation>
    </message>
    <message>
        <source>newspaper</source>
        <translation>Zeitung</translation>
    </message>
    <message>
        <source>address book</source>
        <translation>Adressbuch</translation>
    </message>
    <message>
        <source>two people</source>
        <translation>zwei Personen</translation>
    </message>
    <message>
        <source>font letters</source>
        <translation>Schriftzeichen</translation>
    </message>
    <message>
        <source>desktop wallpaper</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>software update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>open box</source>
        <translation>offene Kiste</translation>
    </message>
    <message>
        <source>wastebasket</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>heart</source>
        <translation>Herz</translation>
    </message>
    <message>
        <source>sun and clouds</source>
        <translation>Sonne und Wolken</translation>
    </message>
    <message>
        <source>magnifying glass</source>
        <translation>Lupe</translation>
    </message>
    <message>
        <source>clock</source>
        <translation>Uhr</translation>
    </message>
</context>
<context>
    <name>MenuResource</name>
    <message>
        <source>&amp;Show Program Velkor</source>
        <translation>Programm Velkor &amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Info about...</source>
        <translation>&amp;Info über...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Info &amp;about...</source>
        <translation>Info &amp;über...</translation>
    </message>
    <message>
        <source>Start &amp;Iconized</source>
        <translation>&amp;Minimiert starten</translation>
    </message>
    <message>
        <source>Play &amp;Sound</source>
        <translation>&amp;Klang abspielen</translation>
    </message>
    <message>
        <source>Start at &amp;Login</source>
        <translation>Bei &amp;Anmeldung starten</translation>
    </message>
</context>
<context>
    <name>ProgramFileDialog</name>
    <message>
        <source>Applications (*.desktop)</source>
        <translation>Anwendungen (*.desktop)</translation>
    </message>
    <message>
        <source>Programs (*)</source>
        <translation>Programme (*)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>ScopedStarts</name>
    <message>
        <source>%1, started by Velkor</source>
        <extracomment>A started program&apos;s systemd scope, as `systemctl --user status` shows it; %1 is the program&apos;s desktop ID or executable name.</extracomment>
        <translation>%1, von Velkor gestartet</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Delete Item</source>
        <translation>Eintrag entfernen</translation>
    </message>
    <message>
        <source>Specify Arguments</source>
        <translation>Argumente angeben</translation>
    </message>
    <message>
        <source>Edit Program Path</source>
        <translation>Programmpfad ändern</translation>
    </message>
    <message>
        <source>Change Group Name</source>
        <translation>Gruppennamen ändern</translation>
    </message>
    <message>
        <source>Accept Changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <source>Edit Program Group</source>
        <translation>Programmgruppe bearbeiten</translation>
    </message>
    <message>
        <source>Launch Program Group</source>
        <translation>Programmgruppe starten</translation>
    </message>
    <message>
        <source>Set Timer</source>
        <translation>Wecker stellen</translation>
    </message>
</context>
</TS>
