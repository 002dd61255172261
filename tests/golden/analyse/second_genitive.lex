# A noun with a second genitive (mark Р): its genitive has the alternative
# form in -у, which is never its lemma.
час         м      1c     marks=Р
чай         м      6c     marks=Р
