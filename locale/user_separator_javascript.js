// The decimal sign of the JavaScript engine's number format for the user's
// locale. Under node that is the locale the environment names, as the C
// library reads it: LC_ALL, then LC_NUMERIC, then LANG, the first that is set
// and not empty. A name has the form language[_territory][.codeset][@modifier];
// its language and territory make the engine's tag (de_DE.UTF-8 is de-DE).
// In a browser it is the browser's languages. No sign (an empty one) for the
// C and POSIX locales and for a name the engine does not know; which sign
// can serve as the separator is the core's rule, not decided here.
mergeInto(LibraryManager.library, {
  $tavrixDecimalSign: function (locales) {
    try {
      const parts = new Intl.NumberFormat(locales).formatToParts(1.5);
      const decimal = parts.find((part) => part.type === 'decimal');
      return decimal ? decimal.value : '';
    } catch (e) {
      return '';  // a tag the engine rejects
    }
  },

  $tavrixEnvironmentDecimalSign__deps: ['$tavrixDecimalSign'],
  $tavrixEnvironmentDecimalSign: function (env) {
    const name = env.LC_ALL || env.LC_NUMERIC || env.LANG || '';
    const match = /^([A-Za-z]{2,8})(?:_([A-Za-z]{2}|[0-9]{3}))?(?:[.@]|$)/.exec(name);
    if (!match || /^(C|POSIX)$/i.test(match[1])) return '';
    const tag = match[2] ? match[1] + '-' + match[2] : match[1];
    try {
      if (Intl.NumberFormat.supportedLocalesOf([tag]).length === 0) return '';
    } catch (e) {
      return '';
    }
    return tavrixDecimalSign(tag);
  },

  tavrix_javascript_decimal_sign__deps: ['$tavrixDecimalSign', '$tavrixEnvironmentDecimalSign'],
  tavrix_javascript_decimal_sign: function (units, capacity) {
    const underNode = typeof process === 'object' && process.versions && process.versions.node;
    const sign = underNode ? tavrixEnvironmentDecimalSign(process.env)
                           : tavrixDecimalSign(navigator.languages);
    const length = Math.min(sign.length, capacity);
    for (let i = 0; i < length; ++i) HEAPU16[(units >> 1) + i] = sign.charCodeAt(i);
    return length;
  },
});
