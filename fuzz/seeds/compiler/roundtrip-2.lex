идти        нсв    7b    stem=ид marks=И
делать      нсв    1a    row=5
приходить   нсв    4c    marks=Ь row=7
казаться    нсв    6c    row=2000

# Homonyms: one record, lexicon order
лук         м      1a
лук         м      3a    byte=3
ключ        м      4b

# Index bytes and the tagged one-byte fields
мост        м      1b    short=b byte=12 byte2=7
дом         м      1c    short=c

# Uninflected words and whole-word entries
вдруг       н      0
кофе        м      0     marks=@
люди        мо     0     marks=[ base=человек codes=mi
людей       мо     0     marks=[ base=человек codes=mr;mw
лучше       сравн. 0     marks=[ base=хороший codes=s
ой          межд.  0
ли          част.  0
в           предл. 0
и           союз   0
наверно     вводн. 0
нельзя      предик. 0
