// The numbers of the program's commands, controls and strings, by name: the menus, the
// accelerator table, the string table and the code that handles them all use these.
#pragma once

// Commands of the main window's menu.
inline constexpr int cmdOptions = 100;
inline constexpr int cmdTempo = 149;
inline constexpr int cmdSpeaker = 160;
inline constexpr int cmdMidi = 161;
inline constexpr int cmdHiddenMidi = 162; // Ctrl+N only: the MIDI dialog without a reset
inline constexpr int cmdIntroduction = 210;
inline constexpr int cmdKeyboard = 211;
inline constexpr int cmdMidiDetails = 212;
inline constexpr int cmdAbout = 214;

// Commands of the scorecard's menu.
inline constexpr int cmdScoreReset = 220;
inline constexpr int cmdScoreHide = 221;
inline constexpr int cmdScoreHelp = 222;

// The main window's controls; the examples are firstExampleButtonId + 0..5.
inline constexpr int startButtonId = 250;
inline constexpr int againButtonId = 251;
inline constexpr int scoreButtonId = 252;
inline constexpr int playButtonId = 253;
inline constexpr int exitButtonId = 254;
inline constexpr int startKeyId = 255; // Start given from the keyboard
inline constexpr int firstExampleButtonId = 260;
inline constexpr int lastExampleButtonId = 265;

// ---- Dialog controls (101..200) ----
// Options dialog: one group of radio buttons per option.
inline constexpr int optVoicesOne = 101;
inline constexpr int optVoicesTwo = 102;
inline constexpr int optVoicesThree = 103;
inline constexpr int optNotesTwo = 105;
inline constexpr int optNotesThree = 106;
inline constexpr int optNotesFour = 107;
inline constexpr int optClefTreble = 110;
inline constexpr int optClefAlto = 111;
inline constexpr int optClefBass = 112;
inline constexpr int optAccidentalsNone = 115;
inline constexpr int optAccidentalsTwo = 116;
inline constexpr int optAccidentalsFour = 117;
inline constexpr int optAccidentalsSeven = 118;
inline constexpr int optStartMajor = 120;
inline constexpr int optStartMinor = 121;
inline constexpr int optStartAny = 122;
inline constexpr int optDiatonic = 130;
inline constexpr int optChromatic = 131;
inline constexpr int optOpen = 135;
inline constexpr int optClose = 136;

// Tempo dialog: Largo .. Presto.
inline constexpr int tempoLargo = 150;
inline constexpr int tempoLento = 151;
inline constexpr int tempoAdagio = 152;
inline constexpr int tempoAndante = 153;
inline constexpr int tempoModerato = 154;
inline constexpr int tempoAllegro = 155;
inline constexpr int tempoVivace = 156;
inline constexpr int tempoPresto = 157;

// MIDI dialog. Voice v (1..3) has the fields and bars first + v - 1.
inline constexpr int volumeFieldFirst = 170;
inline constexpr int voiceLabelFirst = 173;
inline constexpr int volumeBarFirst = 176;
inline constexpr int channelFieldFirst = 179;
inline constexpr int channelBarFirst = 182;
inline constexpr int mpu401DeviceId = 185; // also chosen by the Sound menu's Midi...
inline constexpr int com1DeviceId = 186;
inline constexpr int com2DeviceId = 187;
inline constexpr int lastDeviceId = 188;
inline constexpr int spreadBarId = 189;
inline constexpr int resetMidiId = 190;
inline constexpr int chordMajorId = 195;
inline constexpr int chordMinorId = 196;
inline constexpr int chordSeventhId = 197;
inline constexpr int omniOnId = 199;
inline constexpr int polyOnId = 200;

// Strings.
inline constexpr int idsTitle = 300;
inline constexpr int idsStart = 301;
inline constexpr int idsAgain = 302;
inline constexpr int idsScore = 303;
inline constexpr int idsPlay = 304;
inline constexpr int idsSelectStart = 305;
inline constexpr int idsExit = 306;
inline constexpr int idsBegin = 310;
inline constexpr int idsClickExample = 311;
inline constexpr int idsUseKeys = 312;
inline constexpr int idsCorrect = 314;
inline constexpr int idsWrong = 315;
inline constexpr int idsPlayMode = 316;
inline constexpr int idsNoMidiActive = 332;
inline constexpr int idsMidiInterrupted = 333;
inline constexpr int idsMidiResetError = 334;
inline constexpr int idsResetFailedFirst = 335; // 335..339: reset codes 1..5 in order
// The MIDI dialog's refusals.
inline constexpr int idsAttention = 340;
inline constexpr int idsNotSupported = 341;
inline constexpr int idsMidiNotActive = 342;
inline constexpr int idsConfirmExit = 400;
inline constexpr int idsReallyExit = 401;

// The scorecard and the help text windows.
inline constexpr int closeWindowButtonId = 266; // a help window's "Close Window"
inline constexpr int idsScorecard = 307;
inline constexpr int idsCloseWindow = 308;
inline constexpr int idsScoreTestCount = 501; // 501..505: the scorecard's five row labels
inline constexpr int idsScoreFirstAttempt = 502;
inline constexpr int idsScoreSecondAttempt = 503;
inline constexpr int idsScoreLaterAttempt = 504;
inline constexpr int idsScoreIncomplete = 505;
inline constexpr int idsIntroductionHelp = 601;
inline constexpr int idsKeyboardHelp = 602;
inline constexpr int idsMidiDetailsHelp = 603;
inline constexpr int idsScorecardHelp = 606;

// What a screen reader says of the example buttons.
inline constexpr int idsExampleName = 700;
inline constexpr int idsNoExampleYet = 701;
inline constexpr int idsTrebleClef = 702; // 702..704: treble, alto, bass
inline constexpr int idsNoSignature = 705;
inline constexpr int idsSharp = 706;
inline constexpr int idsSharps = 707;
inline constexpr int idsFlat = 708;
inline constexpr int idsFlats = 709;
inline constexpr int idsNatural = 710;
inline constexpr int idsDoubleSharp = 711;
inline constexpr int idsDoubleFlat = 712;
inline constexpr int idsAnd = 713;
inline constexpr int idsThen = 714;

// What a screen reader says of the MIDI dialog's scroll bars (the voice's number in %d).
inline constexpr int idsVoiceVolume = 720;
inline constexpr int idsVoiceChannel = 721;
inline constexpr int idsChordSpread = 722;
