// The decimal separator of the locale that the environment names, as the C
// library reads it: LC_ALL, then LC_NUMERIC, then LANG, the first that is set
// and not empty. A name has the form language[_territory][.codeset][@modifier];
// its language and territory make the engine's tag (de_DE.UTF-8 is de-DE),
// whose number format gives the separator. "." (46) outside node, for the C
// and POSIX locales, for a name the engine does not know, and for a separator
// that is not one ASCII character.
mergeInto(LibraryManager.library, {
  tavrix_environment_decimal_separator: function () {
    const env = typeof process === 'object' && process.env ? process.env : {};
    const name = env.LC_ALL || env.LC_NUMERIC || env.LANG || '';
    const match = /^([A-Za-z]{2,8})(?:_([A-Za-z]{2}|[0-9]{3}))?(?:[.@]|$)/.exec(name);
    if (!match || /^(C|POSIX)$/i.test(match[1])) return 46;
    const tag = match[2] ? match[1] + '-' + match[2] : match[1];
    try {
      if (Intl.NumberFormat.supportedLocalesOf([tag]).length === 0) return 46;
      const part = new Intl.NumberFormat(tag).formatToParts(1.5).find((p) => p.type === 'decimal');
      if (part && part.value.length === 1 && part.value.charCodeAt(0) < 128) {
        return part.value.charCodeAt(0);
      }
    } catch (e) {
      // A tag the engine rejects: as an unknown locale.
    }
    return 46;
  },
});
