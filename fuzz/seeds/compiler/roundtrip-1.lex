# Adjectives and ordinal numerals
красивый    п      1a/c'
синий       п      2a
тихий       п      3a/c''
хороший     п      4a/b
молодой     п      1b/a'
третий      числ-п 6a
лисий       числ.-п 7a

# Pronouns
мой         мс-п   6b
наш         мс-п   4a
весь        мс-п   1b    stem=вес
я           мс     0

# Verbs: the infinitive endings, reflexive verbs, alternation remarks
писать      нсв    6c
рисовать    нсв    2a
любить      нсв    4c    marks=1
понять      св     14c   marks=1
вести       нсв    7b    remark=(+д+)
нестись     нсв    7b    remark=(+с+)
печь        нсв    8b    remark=(+к+)
беречься    нсв    8b    remark=(+г+)
смеяться    нсв    6a    marks=С
жениться    св-нсв 4c
