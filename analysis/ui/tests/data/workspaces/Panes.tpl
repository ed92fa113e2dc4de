<?xml version="1.0"?>
<template>
  <timeStudies timeStudySize="2" selectedIndex="1">
    <rsi windowNumber="1" length="14" emaLength="9" upperBand="70" lowerBand="30" drawRSI="1" drawEMA="0" />
    <macd windowNumber="2" fast="1" slow="1" signal="1" priceType="1" maType="1" />
    <histogram windowNumber="3" histogramNumber="12" />
  </timeStudies>
  <indicators>
    <ma drawLine1="1" length1="34" offset1="1" priceType1="0" maType1="0" color1="16711935" style1="0" drawLine2="0" length2="1" offset2="1" priceType2="0" maType2="0" color2="16711935" style2="0" drawLine3="0" length3="1" offset3="1" priceType3="0" maType3="0" color3="16711935" style3="0" drawLine4="0" length4="1" offset4="1" priceType4="0" maType4="0" color4="16711935" style4="0" />
    <bollinger drawBand1="1" drawMiddle1="0" length1="21" std1="2" priceType1="0" maType1="0" bandColor1="8421376" bandStyle1="1" middleColor1="8421376" middleStyle1="1" drawBand2="0" drawMiddle2="0" length2="3" std2="2" priceType2="0" maType2="0" bandColor2="8421376" bandStyle2="1" middleColor2="8421376" middleStyle2="1" drawBand3="0" drawMiddle3="0" length3="3" std3="2" priceType3="0" maType3="0" bandColor3="8421376" bandStyle3="1" middleColor3="8421376" middleStyle3="1" drawBand4="0" drawMiddle4="0" length4="3" std4="2" priceType4="0" maType4="0" bandColor4="8421376" bandStyle4="1" middleColor4="8421376" middleStyle4="1" drawBand5="0" drawMiddle5="0" length5="3" std5="2" priceType5="0" maType5="0" bandColor5="8421376" bandStyle5="1" middleColor5="8421376" middleStyle5="1" drawBand6="0" drawMiddle6="0" length6="3" std6="2" priceType6="0" maType6="0" bandColor6="8421376" bandStyle6="1" middleColor6="8421376" middleStyle6="1" drawBand7="0" drawMiddle7="0" length7="3" std7="2" priceType7="0" maType7="0" bandColor7="8421376" bandStyle7="1" middleColor7="8421376" middleStyle7="1" drawBand8="0" drawMiddle8="0" length8="3" std8="2" priceType8="0" maType8="0" bandColor8="8421376" bandStyle8="1" middleColor8="8421376" middleStyle8="1" />
  </indicators>
  <state barType="2" showBars="1" showSwings="0" showMarker="0" indicatorsTabbed="1" thickBars="0" cd="0" />
</template>
